/*
 * Converts between the Dock's icon fraction and points. A NaN argument gives none in every
 * function, and every function except roundedTilePoints clamps.
 */
#include "platform/tile_size.h"

#include <algorithm>
#include <cmath>

namespace plenthorn {

std::optional<double> tilePoints(double fraction) {
    if (std::isnan(fraction))
        return std::nullopt;
    // Example: 0.5 gives 16 + 112 × 0.5 = 72 points, and 1.5 clamps to 1 and gives 128.
    return smallestTilePoints + tilePointRange * std::clamp(fraction, 0.0, 1.0);
}

std::optional<int> wholeTilePoints(double fraction) {
    const std::optional<double> points = tilePoints(fraction);
    if (!points)
        return std::nullopt;
    return static_cast<int>(std::round(*points));
}

std::optional<double> roundedTilePoints(double fraction) {
    if (std::isnan(fraction))
        return std::nullopt;
    // There is no clamp here: 2.0 gives round(240) = 240, so sizes past either end stay distinct.
    return std::round(smallestTilePoints + tilePointRange * fraction);
}

std::optional<double> tileFraction(double points) {
    if (std::isnan(points))
        return std::nullopt;
    return std::clamp((points - smallestTilePoints) / tilePointRange, 0.0, 1.0);
}

} // namespace plenthorn
