/*
 * Maps between global display coordinates and the simulator widget, and places displays and the
 * pointer. A SimulatorView multiplies by scale and then adds offset, and toGlobal reverses that.
 * fitView finds the scale and offset that fit the union of the displays. The other functions work
 * only on the display rectangles.
 */
#include "entry/simulator_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plenthorn {

QPointF SimulatorView::toWidget(Point p) const {
    return offset + QPointF(p.x * scale, p.y * scale);
}

QRectF SimulatorView::toWidget(const Rect& r) const {
    return {toWidget(Point{r.minX(), r.minY()}), QSizeF(r.width * scale, r.height * scale)};
}

Point SimulatorView::toGlobal(QPointF p) const {
    const QPointF d = (p - offset) / scale;
    return {d.x(), d.y()};
}

// Example: displays spanning 0..3000 by 0..1000, a widget of 800×400 and a margin of 20 give room
// 760 by 360 and scale min(0.253, 0.36) = 0.253. The offset is (400, 200) minus (380, 126.7),
// which is (20, 73.3). With no displays the scale is 1 and the origin sits at the margin.
SimulatorView fitView(const std::vector<Rect>& displays, QSizeF widget, double margin) {
    if (displays.empty())
        return {1, QPointF(margin, margin)};
    double minX = displays.front().minX(), maxX = displays.front().maxX();
    double minY = displays.front().minY(), maxY = displays.front().maxY();
    for (const Rect& r : displays) {
        minX = std::min(minX, r.minX());
        maxX = std::max(maxX, r.maxX());
        minY = std::min(minY, r.minY());
        maxY = std::max(maxY, r.maxY());
    }
    // Every span is at least 1, so a tiny widget or a zero-sized display never gives a zero or
    // infinite scale.
    const double room = std::max(1.0, widget.width() - 2 * margin);
    const double roomY = std::max(1.0, widget.height() - 2 * margin);
    const double scale = std::min(room / std::max(1.0, maxX - minX), roomY / std::max(1.0, maxY - minY));
    const QPointF centre(widget.width() / 2, widget.height() / 2);
    return {scale, centre - QPointF((minX + maxX) / 2 * scale, (minY + maxY) / 2 * scale)};
}

// When no display holds `wanted`, the function keeps the clamped point with the smallest distance.
// On a tie the first such display wins, and with no displays `wanted` comes back unchanged.
Point pointerLocation(Point wanted, const std::vector<Rect>& displays) {
    Point best = wanted;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const Rect& r : displays) {
        if (r.contains(wanted))
            return wanted;
        // The upper bound is maxX - 1, so the pointer stays on the last pixel inside the edge. On
        // a display 0..1920 wide, x = 2500 becomes 1919.
        const Point clamped{std::clamp(wanted.x, r.minX(), r.maxX() - 1),
                            std::clamp(wanted.y, r.minY(), r.maxY() - 1)};
        const double distance = std::hypot(clamped.x - wanted.x, clamped.y - wanted.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = clamped;
        }
    }
    return best;
}

std::optional<std::size_t> displayAt(Point p, const std::vector<Rect>& displays) {
    for (std::size_t i = 0; i < displays.size(); ++i)
        if (displays[i].contains(p))
            return i;
    return std::nullopt;
}

Point pluggedOrigin(const std::vector<Rect>& displays) {
    // Starting at 0 means an empty list gives (0, 0), and displays lying wholly left of the origin
    // also give x = 0.
    double right = 0;
    for (const Rect& r : displays)
        right = std::max(right, r.maxX());
    return {right, 0};
}

ArrangementSide nextSide(ArrangementSide side) {
    switch (side) {
    case ArrangementSide::right:
        return ArrangementSide::below;
    case ArrangementSide::below:
        return ArrangementSide::left;
    case ArrangementSide::left:
        return ArrangementSide::above;
    case ArrangementSide::above:
        return ArrangementSide::right;
    }
    // This is reached only for a value outside the four named sides.
    return ArrangementSide::right;
}

std::vector<Point> arrangeAround(const Rect& main, const std::vector<Size>& others, ArrangementSide side) {
    std::vector<Point> origins;
    // Right starts at the main display's right edge. Left starts at its left edge and steps back
    // before each placement. Below and above start at its left edge and run rightwards.
    double x = side == ArrangementSide::left ? main.minX() : main.maxX();
    if (side == ArrangementSide::below || side == ArrangementSide::above)
        x = main.minX();
    for (const Size& s : others) {
        switch (side) {
        case ArrangementSide::right:
            // Example: with the main display at 0,0 sized 1920×1080 and others 1280 and 1024 wide,
            // the origins are (1920, 0) and (3200, 0).
            origins.push_back({x, main.minY()});
            x += s.width;
            break;
        case ArrangementSide::left:
            x -= s.width;
            origins.push_back({x, main.minY()});
            break;
        case ArrangementSide::below:
            origins.push_back({x, main.maxY()});
            x += s.width;
            break;
        case ArrangementSide::above:
            // A display above is lifted by its own height, so its bottom edge touches the main
            // display's top.
            origins.push_back({x, main.minY() - s.height});
            x += s.width;
            break;
        }
    }
    return origins;
}

} // namespace plenthorn
