/*
 * Draws the status picture: a small screen outline with the Dock bar on one edge, solid when
 * active and hollow otherwise, plus a dot when an update is available. statusImage renders the
 * antialiased form once per combination at twice its point size and caches it; statusImageAt draws
 * a pixel-aligned form at a whole-number scale on each call, with no cache. Both use
 * drawUpdateDot, which must come after the screen so its clear ring can cut into it.
 */
#include "views/status_image.h"

#include <QHash>
#include <QPainter>

namespace plenthorn {

namespace {

constexpr qreal cachedRatio = 2; // the picture is stored at twice its point size

QRectF dockBar(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        // Left and right bars mirror each other across x = 10: 4 to 6.25 against 13.75 to 16.
        return {4, 4.5, 2.25, 7};
    case DockEdge::bottom:
        return {6, 9.75, 8, 2.25};
    case DockEdge::right:
        break;
    }
    return {13.75, 4.5, 2.25, 7};
}

QString cacheKey(DockEdge edge, bool active, bool updateAvailable) {
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // Three edges by four flag pairs make the 12 keys the cache can hold.
    return storedString(edge) + "-" + flag(active) + "-" + flag(updateAvailable);
}

// The Dock bar at one pixel a point, on whole pixels: as long as the drawn one, three pixels thick.
QRect pixelBar(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return {4, 5, 3, 7};
    case DockEdge::bottom:
        return {6, 9, 8, 3};
    case DockEdge::right:
        break;
    }
    return {13, 5, 3, 7};
}

// A clear ring parts the dot from the screen's corner.
void drawUpdateDot(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // The clear ellipse is 1.5 points wider all round than the dot, erasing the outline under it
    // before the dot is painted.
    p.drawEllipse(QRectF(13, -1, 8, 8));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawEllipse(QRectF(14.5, 0.5, 5, 5));
    p.restore();
}

void drawOnPixels(QPainter& p, DockEdge edge, bool active) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 2, 16, 12), 2.5, 2.5);
    // Antialiasing off for the bar, so fillRect covers whole pixels only.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect bar = pixelBar(edge);
    p.fillRect(bar, Qt::black);
    // Inactive clears the bar's inside, leaving a 1-pixel frame; the bottom bar, 8 by 3, loses
    // only a 6-by-1 middle row.
    if (!active) {
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(bar.adjusted(1, 1, -1, -1), Qt::black);
    }
    p.restore();
}

} // namespace

void drawStatusIcon(QPainter& p, DockEdge edge, bool active, bool updateAvailable) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawRoundedRect(QRectF(1.75, 1.75, 16.5, 12.5), 3, 3);
    const QRectF bar = dockBar(edge);
    if (active) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(bar, 1.1, 1.1);
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 0.8, 0.8);
    }
    if (updateAvailable)
        drawUpdateDot(p);
    p.restore();
}

QImage statusImage(DockEdge edge, bool active, bool updateAvailable) {
    static QHash<QString, QImage> cache; // at most 12 pictures, never emptied
    const QString key = cacheKey(edge, active, updateAvailable);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // Pixels are the point size times 2; the ratio makes painters draw it at its point size.
    QImage image(static_cast<int>(statusImageWidth * cachedRatio),
                 static_cast<int>(statusImageHeight * cachedRatio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(cachedRatio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawStatusIcon(p, edge, active, updateAvailable);
    p.end();
    cache.insert(key, image);
    return image;
}

QImage statusImageAt(DockEdge edge, bool active, bool updateAvailable, int scale) {
    // Scales below 1 become 1, so the image never has a zero side.
    scale = std::max(scale, 1);
    QImage image(static_cast<int>(statusImageWidth) * scale, static_cast<int>(statusImageHeight) * scale,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawOnPixels(p, edge, active);
    if (updateAvailable)
        drawUpdateDot(p);
    p.end();
    return image;
}

} // namespace plenthorn
