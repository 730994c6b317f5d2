/*
 * Fills a tile area in one of two ways. With a desktop picture, the picture is scaled to cover the
 * area and clipped to it. Without one, the area gets a diagonal two-colour gradient whose hue
 * comes from the seed string, through a hash that gives the same value on every run.
 */
#include "views/wallpaper_fill.h"

#include "views/image_effects.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace plenthorn {

int stableHash(const QString& text) {
    unsigned h = 0;
    for (const char32_t u : text.toUcs4())
        h = (h * 31 + u) % 65536;
    return static_cast<int>(h);
}

double WallpaperFill::fallbackHue(const QString& seed) {
    // The hash's last three digits scale into a band 0.12 wide above 0.56. "A" gives 65, so 0.56 +
    // 0.065 × 0.12 ≈ 0.568.
    return (stableHash(seed) % 1000) / 1000.0 * 0.12 + 0.56;
}

std::pair<QColor, QColor> WallpaperFill::fallbackColours(const QString& seed) {
    const double hue = fallbackHue(seed);
    return {QColor::fromHsvF(static_cast<float>(hue), 0.42f, 0.72f),
            QColor::fromHsvF(static_cast<float>(hue + 0.08), 0.55f, 0.42f)};
}

void WallpaperFill::paint(QPainter& p, const QRectF& area, const QImage& image) const {
    if (image.isNull()) {
        const auto [from, to] = fallbackColours(seed);
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        p.fillRect(area, gradient);
        return;
    }
    const QSizeF size = image.deviceIndependentSize();
    // The larger ratio makes the picture cover the area on both axes. A 100 × 50 area over a 200 ×
    // 200 picture gives max(0.5, 0.25) = 0.5: a 100 × 100 target, centred, with 50 clipped off in
    // height.
    const double fill = std::max(area.width() / size.width(), area.height() / size.height());
    QRectF target(QPointF(), size * fill);
    target.moveCenter(area.center());
    // Saved and restored so that the clip and the smoothing hint do not leak into the caller's
    // painter.
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, sizedForDrawing(image, target.size(), p.device()->devicePixelRatioF()));
    p.restore();
}

} // namespace plenthorn
