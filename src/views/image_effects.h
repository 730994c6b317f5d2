#pragma once
// Small operations on rendered images that QPainter lacks.
#include <QImage>

namespace plenthorn {

// Moves each pixel toward its luminance: 1 keeps the colours, 0 leaves grey. Premultiplied pixels.
void desaturate(QImage& image, double saturation);

// An image drawn much smaller than its pixels loses detail to plain bilinear filtering, so one more
// than twice the target's pixels is first scaled down properly; others are returned as they are.
QImage sizedForDrawing(const QImage& image, QSizeF target, qreal pixelRatio);

} // namespace plenthorn
