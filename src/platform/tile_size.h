#pragma once
// The Dock's icon size, a fraction 0…1 of its range of 16…128 points, and the one rule that maps it
// both ways: a value that is not a number maps to none, any other is clamped to the range. Only
// comparing two sizes rounds without clamping (`roundedTilePoints`).
#include <optional>

namespace plenthorn {

inline constexpr double smallestTilePoints = 16.0;
inline constexpr double tilePointRange = 112.0;

// Points of a fraction, 16…128, not rounded.
std::optional<double> tilePoints(double fraction);
// Whole points of a fraction, halves away from zero.
std::optional<int> wholeTilePoints(double fraction);
// The fraction of a number of points, 0…1.
std::optional<double> tileFraction(double points);
// Points of a fraction rounded as above but not clamped: two sizes beyond the range differ as their
// fractions do. Kept in double, as such a value can be far outside any integer type.
std::optional<double> roundedTilePoints(double fraction);

} // namespace plenthorn
