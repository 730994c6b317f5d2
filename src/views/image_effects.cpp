/*
 * Pixel helpers for drawing: desaturation, scaling large images down before they are drawn small,
 * and converting point sizes and rectangles to whole pixels without overflowing an int.
 */
#include "views/image_effects.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plenthorn {

// Linear, so it works on premultiplied pixels.
void desaturate(QImage& image, double saturation) {
    // At 1 or above the mix leaves each channel unchanged, so the loop is skipped.
    if (saturation >= 1)
        return;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            // Rec. 709 weights, which sum to 1, so a pixel already grey stays the same.
            const double lum = 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
            const auto mix = [&](int v) {
                // Example: saturation 0.5, red 200 with luminance 100 gives 150.
                return static_cast<int>(std::lround(lum + saturation * (v - lum)));
            };
            row[x] = qRgba(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)), qAlpha(c));
        }
    }
}

QImage sizedForDrawing(const QImage& image, QSizeF target, qreal pixelRatio) {
    const QSize pixels = pixelSize(target, pixelRatio).expandedTo(QSize(1, 1));
    // Example: for a 64-pixel target, a 128-pixel image is returned as is and a 130-pixel one is
    // scaled.
    if (image.width() <= 2 * pixels.width() && image.height() <= 2 * pixels.height())
        return image;
    // Scaled to the target's exact pixels, aspect ignored, and tagged with the ratio so it draws
    // at the target's point size.
    QImage scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(pixelRatio);
    return scaled;
}

namespace {
// Far beyond any picture drawn, and well inside an int.
constexpr double largestSide = QWIDGETSIZE_MAX;

int wholeSide(double v) {
    // NaN, infinite, zero and negative sides give 0; large ones are capped at QWIDGETSIZE_MAX
    // before rounding.
    return v > 0 && std::isfinite(v) ? static_cast<int>(std::lround(std::min(v, largestSide))) : 0;
}

int wholeCoordinate(double v) {
    return static_cast<int>(std::lround(std::clamp(v, -largestSide, largestSide)));
}
} // namespace

QSize pixelSize(QSizeF size, qreal pixelRatio) {
    return {wholeSide(size.width() * pixelRatio), wholeSide(size.height() * pixelRatio)};
}

QRect wholeRect(const QRectF& rect) {
    // A non-finite origin gives an empty rectangle rather than a clamped one.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()))
        return {};
    return {wholeCoordinate(rect.x()), wholeCoordinate(rect.y()), wholeSide(rect.width()),
            wholeSide(rect.height())};
}

} // namespace plenthorn
