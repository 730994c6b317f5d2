/*
 * Computes the arrangement's geometry. arrangementLayout folds every display frame into one
 * bounding rectangle, picks the largest scale at which that rectangle fits the view less the
 * density's padding, and centres it. tileRect then maps any frame through that scale and offset
 * and insets it by half the gap. TileInteraction keeps track of the hovered tile's identifier for
 * the view's pointer handling.
 */
#include "views/arrangement_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plenthorn {

namespace {

// The smallest rectangle that holds both, built from their extreme edges.
Rect united(const Rect& a, const Rect& b) {
    const double minX = std::min(a.minX(), b.minX());
    const double minY = std::min(a.minY(), b.minY());
    return Rect{minX, minY, std::max(a.maxX(), b.maxX()) - minX, std::max(a.maxY(), b.maxY()) - minY};
}

// Rebuilt from its extreme edges, so the first frame starts the union in the same form that united
// produces.
Rect standardized(const Rect& r) {
    return Rect{r.minX(), r.minY(), r.maxX() - r.minX(), r.maxY() - r.minY()};
}

// Frames without an area (or too small to divide by) would give an infinite scale, and then
// infinite or undefined positions: the largest finite scale still keeps every tile in the view.
double fitScale(double byWidth, double byHeight) {
    // When the width ratio is NaN (0 divided by 0), the result is NaN and falls back to 1. An
    // infinite ratio from a zero-width or zero-height union is clamped to the largest finite
    // double.
    const double scale = std::min(byWidth, byHeight);
    return std::isnan(scale) ? 1 : std::min(scale, std::numeric_limits<double>::max());
}

} // namespace

QRectF ArrangementLayout::tileRect(const Rect& frame) const {
    const double minX = bounds ? bounds->minX() : 0;
    const double minY = bounds ? bounds->minY() : 0;
    // The frame's position relative to the union's top-left corner, scaled, then shifted by the
    // centring offset. With no bounds, the origin is 0,0.
    const QRectF rect((frame.minX() - minX) * scale + offset.x(), (frame.minY() - minY) * scale + offset.y(),
                      (frame.maxX() - frame.minX()) * scale, (frame.maxY() - frame.minY()) * scale);
    const double half = gap / 2;
    // Each side is inset by half the gap, so two frames that touch end up exactly one gap apart.
    // For example, a gap of 4 takes 2 points from each tile.
    return rect.adjusted(half, half, -half, -half);
}

ArrangementLayout arrangementLayout(const std::vector<DisplaySnapshot>& displays, ArrangementDensity density,
                                    QSizeF size) {
    ArrangementLayout layout;
    for (const DisplaySnapshot& d : displays)
        layout.bounds = layout.bounds ? united(*layout.bounds, d.frame) : standardized(d.frame);
    const DensityMetrics& m = metrics(density);
    const double width = layout.bounds ? layout.bounds->width : 0;
    const double height = layout.bounds ? layout.bounds->height : 0;
    // The room is at least 1 point, so a view smaller than its padding still gets a positive
    // scale. Example: a 300×200 view with padding 44 and a 3840×1080 union gives 256/3840 ≈ 0.067
    // by width and 156/1080 ≈ 0.144 by height, so the scale is 0.067.
    if (layout.bounds)
        layout.scale = fitScale(std::max(1.0, size.width() - m.padding) / width,
                                std::max(1.0, size.height() - m.padding) / height);
    // With no displays, width and height are 0, so the offset is the centre of the view.
    layout.offset =
        QPointF((size.width() - width * layout.scale) / 2, (size.height() - height * layout.scale) / 2);
    layout.gap = m.gap;
    return layout;
}

namespace TileInteraction {

void enter(std::optional<QString>& hoveredUUID, const QString& uuid) {
    hoveredUUID = uuid;
}

void exit(std::optional<QString>& hoveredUUID, const QString& uuid) {
    if (hoveredUUID == uuid)
        hoveredUUID.reset();
}

} // namespace TileInteraction

} // namespace plenthorn
