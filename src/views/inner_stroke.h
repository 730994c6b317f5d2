#pragma once
// A line drawn just inside a rounded rectangle's outline, so a border never spills past the shape it
// edges (QPainter centres a pen on the outline). Leaves the painter's pen and brush as they were.
class QBrush;
class QPainter;
class QRectF;

namespace plenthorn {

// Strokes `r`, rounded by `radius`, with a line `width` wide that lies wholly inside it.
void strokeInside(QPainter& p, const QRectF& r, double radius, double width, const QBrush& brush);

} // namespace plenthorn
