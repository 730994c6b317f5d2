#pragma once
// Drop shadows with a blur, which QPainter lacks: a layer is painted into an offscreen image the size
// of the target image, and its alpha, blurred and tinted, is drawn under it.
#include <QColor>
#include <QPointF>

#include <functional>

class QImage;
class QPainter;

namespace plenthorn {

struct Shadow {
    QColor colour;
    double blur = 0;  // blur radius, in the target's logical units (points)
    QPointF offset{}; // in points, on screen, whatever the painter's transform
};

// The shadow of `layer`: its alpha blurred (a Gaussian of deviation blur / 2) and tinted; same size.
QImage shadowOf(const QImage& layer, const Shadow& shadow);

// Runs `paint` on a fresh layer with `onto`'s transform and draws the layer over its shadow through
// `onto` (whose opacity applies). `onto` must paint on a QImage.
void paintWithShadow(QPainter& onto, const Shadow& shadow, const std::function<void(QPainter&)>& paint);

} // namespace plenthorn
