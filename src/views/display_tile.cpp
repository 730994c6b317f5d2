/*
 * Draws one display's tile in two passes: contentLayer paints the desktop picture (crossfading
 * from the previous one), the menu-bar strip, the real and ghost Dock previews and the label into
 * an image clipped to the rounded rectangle. paint then draws that image under a shadow with the
 * border and target mark, desaturates the result, and puts it on the caller's painter with the
 * look's opacity and its scale about the tile's centre. look turns the progress values of a
 * TileMotion into these opacities and factors, so a tile can be drawn at any instant of an
 * animation.
 */
#include "views/display_tile.h"

#include "ui/soft_shadow.h"
#include "ui/system_colours.h"
#include "views/image_effects.h"
#include "views/inner_stroke.h"
#include "views/tile_label.h"
#include "views/wallpaper_fill.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace plenthorn {

namespace {

using systemColour::withOpacity;

// The target ring sits this far outside the tile's edge, within outerMargin.
constexpr double ringOutset = 3.5;
// At full hover a non-target tile grows by 1.2%; a full press shrinks it by 1.5%.
constexpr double hoverGrowth = 0.012;
constexpr double pressShrink = 0.015;

QPainterPath roundedTilePath(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Starts fully transparent so that only what is painted later shows; the device pixel ratio lets
// callers draw in view units.
QImage transparentImage(QSizeF size, qreal ratio) {
    QImage image(pixelSize(size, ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The Dock as it looks while the style reshapes it: one blended bar on the same edge, or the old
// and new bars crossfading when the edge changes.
void paintPreview(QPainter& p, const DockPreview& now, const TileMotion& motion, double opacity,
                  const TileSources& sources, bool keepEdge) {
    // The real Dock and the ghost both come through here, each with opacity 0 while it is not
    // shown.
    if (opacity <= 0)
        return;
    const DockPreviewGeometry to = now.geometry(sources.dockItems);
    // With no style to reshape from, or the reshaping finished, only the new geometry is drawn.
    if (!motion.fromStyle || motion.styleProgress == 1) {
        DockPreview::paint(p, to, sources.dockItems, sources.icon, opacity);
        return;
    }
    DockPreview before = now;
    before.style = *motion.fromStyle;
    // The ghost's edge is the hovered position, not the style's, so its old style takes the
    // current edge and the ghost never crossfades between edges.
    if (keepEdge)
        before.style.edge = now.style.edge;
    const DockPreviewGeometry from = before.geometry(sources.dockItems);
    // Bars on one edge interpolate at styleProgress; bars on different edges cannot, so the old
    // one fades out while the new fades in.
    if (from.edge == to.edge) {
        DockPreview::paint(p, DockPreviewGeometry::blend(from, to, motion.styleProgress), sources.dockItems,
                           sources.icon, opacity);
        return;
    }
    // Clamped because a spring may pass 1: an unclamped 1.1 would give the old bar opacity -0.1.
    const double t = std::clamp(motion.styleProgress, 0.0, 1.0);
    DockPreview::paint(p, from, sources.dockItems, sources.icon, opacity * (1 - t));
    DockPreview::paint(p, to, sources.dockItems, sources.icon, opacity * t);
}

} // namespace

double DisplayTile::stripHeight(ArrangementDensity density, double scale) {
    const DensityMetrics& m = metrics(density);
    // A density with a fixed strip uses its height; otherwise 24 times the scale, kept within 3 to
    // 7: scale 0.2 gives 4.8, scale 0.5 gives 7.
    return m.fixedStrip ? m.fixedStripHeight : std::max(3.0, std::min(7.0, 24 * scale));
}

QRectF DisplayTile::notchRect(double stripHeight, double w) {
    // 12% of the width, at least 8: for w = 200 the notch is 24 wide and starts at x = 88.
    const double width = std::max(8.0, 0.12 * w);
    return QRectF((w - width) / 2, 0, width, stripHeight);
}

TileMotion DisplayTile::restingMotion() const {
    TileMotion m;
    m.hover = isHovered ? 1 : 0;
    m.target = isTarget ? 1 : 0;
    return m;
}

TileLook DisplayTile::look(const TileMotion& m) const {
    const double target = std::clamp(m.target, 0.0, 1.0);
    const double hover = std::clamp(m.hover, 0.0, 1.0);
    TileLook look;
    // Rises from 0.16 at rest to 0.55 at full hover.
    look.borderOpacity = 0.16 + (0.55 - 0.16) * hover;
    look.markOpacity = target;
    look.previewOpacity = target;
    // The ghost fades as the tile becomes the target, so it crossfades with the real Dock: hover 1
    // and target 0.5 give both 0.5.
    look.ghostOpacity = isInteractive && !isUnavailable ? hover * (1 - target) : 0;
    if (isUnavailable) { // the target is never dimmed
        // An unavailable non-target tile ends at saturation 0.35 and opacity 0.75; as it becomes
        // the target both return to 1.
        look.saturation = 1 - 0.65 * (1 - target);
        look.opacity = 1 - 0.25 * (1 - target);
    }
    // Hover shows only on non-target tiles; hover 1 with press 1 gives 1.012 × 0.985 ≈ 0.997.
    look.scale = (1 + hoverGrowth * hover * (1 - target)) * (1 - pressShrink * std::clamp(m.press, 0.0, 1.0));
    return look;
}

DockPreview DisplayTile::preview(QSizeF size) const {
    return DockPreview{style, scale, size, density, false};
}

DockPreview DisplayTile::ghost(QSizeF size) const {
    DockStyle ghostStyle = style;
    ghostStyle.edge = previewEdge;
    return DockPreview{ghostStyle, scale, size, density, true};
}

namespace {

void paintMenuBarStrip(QPainter& p, const DisplayTile& tile, double w) {
    // Only the main display has a menu-bar strip.
    if (!tile.display.isMain)
        return;
    const double s = DisplayTile::stripHeight(tile.density, tile.scale);
    p.fillRect(QRectF(0, 0, w, s), QColor::fromRgbF(1, 1, 1, 0.42f));
    // The notch needs both a display that has one and a density that draws it.
    if (!tile.display.hasNotch || !metrics(tile.density).drawsNotch)
        return;
    const QRectF notch = DisplayTile::notchRect(s, w);
    const double r = 0.45 * s;
    QPainterPath path; // square top corners, rounded bottom ones
    path.moveTo(notch.topLeft());
    path.lineTo(notch.topRight());
    // Qt's angles run counterclockwise from three o'clock, so negative sweeps turn clockwise: the
    // bottom-right corner runs from the right side down, the bottom-left from the bottom up to the
    // left side.
    path.arcTo(QRectF(notch.right() - 2 * r, notch.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.arcTo(QRectF(notch.left(), notch.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.closeSubpath();
    p.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.85f));
}

// Layers 1 to 4, clipped to the tile's rounded rectangle, on a layer of `layerSize` with the tile at
// `shift`.
QImage contentLayer(const DisplayTile& tile, QSizeF size, QSizeF layerSize, QPointF shift, qreal ratio,
                    const TileMotion& motion, const TileLook& look, const TileSources& sources) {
    QImage layer = transparentImage(layerSize, ratio);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(shift);
    const QRectF area(QPointF(), size);
    const WallpaperFill fill{tile.display.uuid, tile.display.name};
    // While a new picture fades in, the previous one is drawn fully and the new one over it at the
    // clamped progress.
    if (motion.picture < 1) {
        fill.paint(p, area, sources.previousWallpaper);
        p.setOpacity(std::clamp(motion.picture, 0.0, 1.0));
    }
    fill.paint(p, area, sources.wallpaper);
    p.setOpacity(1);
    paintMenuBarStrip(p, tile, size.width());
    paintPreview(p, tile.preview(size), motion, look.previewOpacity, sources, false);
    paintPreview(p, tile.ghost(size), motion, look.ghostOpacity, sources, true);
    // The label comes last, above the Docks.
    paintTileLabel(p, size, tile.display.name, tile.isUnavailable, tile.density);
    // A composition mode only acts where something is drawn, so the mask covers the whole layer.
    QImage mask = transparentImage(layerSize, ratio);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.translate(shift);
        m.fillPath(roundedTilePath(area, metrics(tile.density).cornerRadius), Qt::black);
    }
    p.resetTransform();
    // DestinationIn keeps the layer only where the mask is opaque, clipping every layer to the
    // rounded rectangle with antialiased edges.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(QPointF(0, 0), mask);
    return layer;
}

} // namespace

void DisplayTile::paint(QPainter& p, const QRectF& rect, const TileMotion& motion,
                        const TileSources& sources) const {
    const DensityMetrics& m = metrics(density);
    const TileLook l = look(motion);
    const qreal ratio = p.device()->devicePixelRatioF();
    const QRectF area(QPointF(), rect.size());
    // The layer starts on a device pixel, so that the tile's edges stay sharp.
    const QPointF corner = rect.topLeft() - QPointF(outerMargin, outerMargin);
    // Flooring to the device grid: at ratio 2 a corner x of 10.3 gives floor(20.6) / 2 = 10, and
    // the remaining 0.3 goes into `shift`.
    const QPointF origin(std::floor(corner.x() * ratio) / ratio, std::floor(corner.y() * ratio) / ratio);
    const QPointF shift = rect.topLeft() - origin;
    // The margin on both sides, plus one unit for the fraction that flooring moved into `shift`.
    const QSizeF layerSize = rect.size() + QSizeF(2 * outerMargin + 1, 2 * outerMargin + 1);
    const QImage content = contentLayer(*this, rect.size(), layerSize, shift, ratio, motion, l, sources);
    QImage layer = transparentImage(layerSize, ratio);
    {
        QPainter q(&layer);
        q.setRenderHint(QPainter::Antialiasing);
        const Shadow shadow{QColor::fromRgbF(0, 0, 0, static_cast<float>(m.shadowOpacity)), m.shadowRadius,
                            QPointF(0, 1.5)};
        q.translate(shift);
        // Everything drawn in the lambda casts the shadow together.
        paintWithShadow(q, shadow, [&](QPainter& s) {
            // Densities with a ring draw it outside the tile beneath the content; the others draw
            // the mark as an inner border after the border, on top.
            if (m.targetRing && l.markOpacity > 0)
                strokeInside(s, area.adjusted(-ringOutset, -ringOutset, ringOutset, ringOutset),
                             m.targetMarkRadius, m.targetMarkLine,
                             withOpacity(sources.accent, l.markOpacity));
            s.save();
            // The content layer already contains `shift`, so it goes at the layer's origin
            // untransformed.
            s.resetTransform();
            s.drawImage(QPointF(0, 0), content);
            s.restore();
            strokeInside(s, area, m.cornerRadius, 1,
                         QColor::fromRgbF(1, 1, 1, static_cast<float>(l.borderOpacity)));
            if (!m.targetRing && l.markOpacity > 0)
                strokeInside(s, area, m.targetMarkRadius, m.targetMarkLine,
                             withOpacity(sources.accent, l.markOpacity));
        });
    }
    // Covers the shadow and mark too; saturation stays 1 unless the tile is unavailable.
    desaturate(layer, l.saturation);
    p.save();
    p.setOpacity(p.opacity() * l.opacity);
    p.translate(rect.center());
    p.scale(l.scale, l.scale);
    p.translate(-rect.center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(origin, layer);
    p.restore();
}

} // namespace plenthorn
