// The one mapping between the Dock's icon size as a fraction and in points.
#include "platform/tile_size.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

using namespace plenthorn;

namespace {
// NaN and the two infinities test the edges of every conversion below.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
} // namespace

TEST(TileSize, WholePoints) {
    const std::vector<std::pair<double, std::optional<int>>> cases{
        {0.3, 50},
        {0.5, 72},
        {0.0, 16},
        {-0.0, 16},
        {-1.0, 16},
        {1e-300, 16},
        {0.25, 44},
        {1.0, 128},
        {1.5, 128},
        {1e300, 128},
        {54.5 / 112.0, 71},
        {0.5 / 112.0, 17},
        {notANumber, std::nullopt},
        {infinity, 128},
        {-infinity, 16},
    };
    for (const auto& [fraction, points] : cases)
        EXPECT_EQ(wholeTilePoints(fraction), points) << fraction;
}

// tileFraction inverts the mapping: (72 − 16) / 112 = 0.5. Points below 16 give 0 and points above
// 128 give 1.
TEST(TileSize, PointsAndFractionAreClampedAndNaNIsNone) {
    EXPECT_EQ(tilePoints(0.5), 72.0);
    EXPECT_EQ(tilePoints(-infinity), 16.0);
    EXPECT_EQ(tilePoints(infinity), 128.0);
    EXPECT_EQ(tilePoints(notANumber), std::nullopt);
    const std::vector<std::pair<double, std::optional<double>>> fractions{
        {16, 0.0},  {72, 0.5},        {128, 1.0},      {8, 0.0},
        {500, 1.0}, {-infinity, 0.0}, {infinity, 1.0}, {notANumber, std::nullopt},
    };
    for (const auto& [points, fraction] : fractions)
        EXPECT_EQ(tileFraction(points), fraction) << points;
}

// The same mapping rounded but not clamped: 1.2 gives 150.4 → 150 and −1 gives −96. Only NaN gives
// no value.
TEST(TileSize, RoundedPointsAreNotClamped) {
    EXPECT_EQ(roundedTilePoints(0.3), 50.0);
    EXPECT_EQ(roundedTilePoints(1.2), 150.0);
    EXPECT_EQ(roundedTilePoints(-1.0), -96.0);
    EXPECT_EQ(roundedTilePoints(infinity), infinity);
    EXPECT_EQ(roundedTilePoints(notANumber), std::nullopt);
}
