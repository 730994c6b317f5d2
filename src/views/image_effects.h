#pragma once
// Small operations on rendered images that QPainter lacks.
#include <QImage>

namespace plenthorn {

// Moves each pixel toward its luminance: 1 keeps the colours, 0 leaves grey. Premultiplied pixels.
void desaturate(QImage& image, double saturation);

// An image drawn much smaller than its pixels loses detail to plain bilinear filtering, so one more
// than twice the target's pixels is first scaled down properly; others are returned as they are.
QImage sizedForDrawing(const QImage& image, QSizeF target, qreal pixelRatio);

// The whole pixels of a picture `size` points large: rounded, and empty for a side that is not a
// finite positive number, so that no value reaches an integer it cannot be (QSizeF::toSize cannot).
QSize pixelSize(QSizeF size, qreal pixelRatio);
// The same for a rectangle in a widget, such as a tile's: none where a value is not finite.
QRect wholeRect(const QRectF& rect);

} // namespace plenthorn
