/*
 * Strokes a rounded rectangle inset by half the pen width, so the pen's outer edge lies on the
 * shape's outline.
 */
#include "views/inner_stroke.h"

#include <QPainter>

#include <algorithm>

namespace plenthorn {

void strokeInside(QPainter& p, const QRectF& r, double radius, double width, const QBrush& brush) {
    const double h = width / 2;
    // The radius shrinks by the same half width to stay concentric, held at 0 for lines wider than
    // twice the radius.
    const double inner = std::max(0.0, radius - h);
    p.save();
    p.setPen(QPen(brush, width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(h, h, -h, -h), inner, inner);
    p.restore();
}

} // namespace plenthorn
