#pragma once
// Points, sizes and rectangles in double-precision points. The engine uses global display
// coordinates (origin top-left of the main display, y down); screens' own frames use the
// platform's bottom-left coordinates, and say so where they do.
#include <cmath>

namespace plenthorn {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return width >= 0 ? x : x + width; }
    double maxX() const { return width >= 0 ? x + width : x; }
    double minY() const { return height >= 0 ? y : y + height; }
    double maxY() const { return height >= 0 ? y + height : y; }
    // From the minimum, so that the middle rounds once (x + width would round first).
    double midX() const { return minX() + std::abs(width) / 2; }
    double midY() const { return minY() + std::abs(height) / 2; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace plenthorn
