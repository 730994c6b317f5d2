/*
 * Sizes and paints a miniature Dock bar inside a preview tile. geometry derives the bar's size
 * from the icon and divider counts, the style, the density, the scale and the tile size. blend
 * mixes two geometries for a transition between styles, cells lays the items out along the bar,
 * and paint draws the bar's fill and outline and then the icons. Icons come only through the
 * caller's lookup, and a missing lookup or image leaves its cell empty.
 */
#include "views/dock_preview.h"

#include "platform/tile_size.h"
#include "ui/soft_shadow.h"
#include "views/image_effects.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace plenthorn {

namespace {

constexpr double dividerShare = 0.45; // of an icon's length
constexpr double endMargins = 10;     // Dock points, both ends together
constexpr double edgeShare = 0.92;    // of the tile's edge the Dock may span

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

QRectF lerp(const QRectF& a, const QRectF& b, double t) {
    return QRectF(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
                  lerp(a.height(), b.height(), t));
}

// Centres the bar along the tile edge and sets it `inset` in from that edge. Any value other than
// left or right falls through to the bottom layout.
QRectF barRect(DockEdge edge, QSizeF tile, double thickness, double length, double inset) {
    switch (edge) {
    case DockEdge::left:
        return QRectF(inset, (tile.height() - length) / 2, thickness, length);
    case DockEdge::right:
        return QRectF(tile.width() - inset - thickness, (tile.height() - length) / 2, thickness, length);
    case DockEdge::bottom:
        break;
    }
    return QRectF((tile.width() - length) / 2, tile.height() - inset - thickness, length, thickness);
}

// Ghosts, and Docks that hide themselves, get a dashed 1-wide outline. Every other bar gets a
// solid 0.5-wide one.
void setOutline(DockPreviewGeometry& g, bool isGhost, bool autohide) {
    g.outlineOpacity = isGhost ? 0.7 : 0.5;
    g.dashed = isGhost || autohide;
    g.outlineWidth = g.dashed ? 1 : 0.5;
}

void paintCells(QPainter& p, const std::vector<DockPreviewCell>& cells, const DockPreview::IconLookup& icon) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const DockPreviewCell& cell : cells) {
        if (DockTile::isDivider(cell.kind)) {
            p.fillRect(cell.mark, QColor::fromRgbF(1, 1, 1, 0.45f));
            continue;
        }
        if (const std::optional<QImage> image = icon ? icon(cell.kind) : std::nullopt;
            image && !image->isNull())
            p.drawImage(cell.mark,
                        sizedForDrawing(*image, cell.mark.size(), p.device()->devicePixelRatioF()));
    }
}

} // namespace

DockPreviewGeometry DockPreview::geometry(int itemCount, int dividerCount) const {
    const DensityMetrics& m = metrics(density);
    DockPreviewGeometry g;
    g.edge = style.edge;
    g.icon = wholeTilePoints(style.tileSize).value_or(smallestTilePoints);
    // This is the Dock's own length in its points. Example: icon 48, with 10 items of which 2 are
    // dividers, gives 2·48·0.45 + 8·48 + 10 = 437.2.
    g.natural = dividerCount * g.icon * dividerShare + (itemCount - dividerCount) * g.icon + endMargins;
    const double available =
        edgeShare * (style.edge == DockEdge::bottom ? tileSize.width() : tileSize.height());
    // fit shrinks the bar only when the scaled length would pass 92% of the tile's edge. The
    // max(1, …) guards against dividing by zero. Example: scale 0.1 in a 40-wide tile gives an
    // available 36.8 against 43.72, so fit ≈ 0.842.
    g.fit = std::min(1.0, available / std::max(1.0, g.natural * scale));
    // Continuing the example: (10 + 48) · 0.1 · 0.842 ≈ 4.88, unless the density's minimum is
    // larger. The length never drops below three thicknesses, so a Dock with few items still reads
    // as a bar.
    g.thickness = std::max(m.minBarThickness, (10 + g.icon) * scale * g.fit);
    g.length = std::max(3 * g.thickness, g.natural * scale * g.fit);
    g.inset = std::max(m.minBarInset, 3 * scale);
    g.bar = barRect(style.edge, tileSize, g.thickness, g.length, g.inset);
    g.cornerRadius = 0.3 * g.thickness;
    g.cell = g.icon * scale * g.fit;
    // Icons are drawn only when each cell is at least 1.5 points.
    g.showsIcons = m.drawsDockIcons && !isGhost && g.cell >= 1.5;
    g.fillOpacity = isGhost ? 0.18 : 0.34;
    setOutline(g, isGhost, style.autohide);
    g.opacity = style.autohide && !isGhost ? 0.8 : 1;
    return g;
}

DockPreviewGeometry DockPreview::geometry(const std::vector<DockTile>& items) const {
    const auto dividers = std::count_if(items.begin(), items.end(),
                                        [](const DockTile& t) { return DockTile::isDivider(t.kind); });
    return geometry(static_cast<int>(items.size()), static_cast<int>(dividers));
}

DockPreviewGeometry DockPreviewGeometry::blend(const DockPreviewGeometry& a, const DockPreviewGeometry& b,
                                               double t) {
    DockPreviewGeometry g = b; // flags and the dash pattern switch to the new style's at once
    g.icon = lerp(a.icon, b.icon, t);
    g.natural = lerp(a.natural, b.natural, t);
    g.fit = lerp(a.fit, b.fit, t);
    g.thickness = lerp(a.thickness, b.thickness, t);
    g.length = lerp(a.length, b.length, t);
    g.inset = lerp(a.inset, b.inset, t);
    g.bar = lerp(a.bar, b.bar, t);
    g.cornerRadius = lerp(a.cornerRadius, b.cornerRadius, t);
    g.cell = lerp(a.cell, b.cell, t);
    g.fillOpacity = lerp(a.fillOpacity, b.fillOpacity, t);
    g.opacity = lerp(a.opacity, b.opacity, t);
    return g;
}

std::vector<DockPreviewCell> DockPreview::cells(const DockPreviewGeometry& g,
                                                const std::vector<DockTile>& items) {
    const double c = g.cell;
    const bool row = g.edge == DockEdge::bottom;
    double total = 0;
    for (const DockTile& t : items)
        total += DockTile::isDivider(t.kind) ? dividerShare * c : c;
    const QPointF centre = g.bar.center();
    double along = (row ? centre.x() : centre.y()) - total / 2;
    std::vector<DockPreviewCell> out;
    out.reserve(items.size());
    for (const DockTile& t : items) {
        const double extent = DockTile::isDivider(t.kind) ? dividerShare * c : c;
        const QRectF cell =
            row ? QRectF(along, centre.y() - c / 2, extent, c) : QRectF(centre.x() - c / 2, along, c, extent);
        // A divider's mark is a line at least 0.5 thick and 70% of a cell across. Every other
        // item's mark is a square of 96% of the cell.
        const double line = std::max(0.5, 0.03 * c);
        QSizeF mark = row ? QSizeF(line, 0.7 * c) : QSizeF(0.7 * c, line);
        if (!DockTile::isDivider(t.kind))
            mark = QSizeF(0.96 * c, 0.96 * c);
        QRectF markRect(QPointF(), mark);
        markRect.moveCenter(cell.center());
        out.push_back({t.kind, cell, markRect});
        along += extent;
    }
    return out;
}

void DockPreview::paint(QPainter& p, const DockPreviewGeometry& g, const std::vector<DockTile>& items,
                        const IconLookup& icon, double opacity) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Stacks three opacities: the painter's current one, the caller's and the geometry's.
    p.setOpacity(p.opacity() * opacity * g.opacity);
    QPainterPath bar;
    bar.addRoundedRect(g.bar, g.cornerRadius, g.cornerRadius);
    p.fillPath(bar, QColor::fromRgbF(1, 1, 1, static_cast<float>(g.fillOpacity)));
    const double w = g.outlineWidth;
    QPen pen(QColor::fromRgbF(1, 1, 1, static_cast<float>(g.outlineOpacity)), w);
    if (g.dashed)
        pen.setDashPattern({3 / w, 2 / w}); // in units of the line width
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Insetting by half the pen keeps the whole stroke inside the filled shape. The radius is
    // reduced by the same amount and clamped at zero.
    const double r = std::max(0.0, g.cornerRadius - w / 2);
    p.drawRoundedRect(g.bar.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
    if (g.showsIcons && !items.empty()) {
        const double c = g.cell;
        const Shadow shadow{QColor::fromRgbF(0, 0, 0, 0.18f), std::max(0.3, 0.04 * c),
                            QPointF(0, std::max(0.2, 0.02 * c))};
        // All icons are drawn through one shadow pass, so the shadow is applied once for the whole
        // row.
        const std::vector<DockPreviewCell> laidOut = cells(g, items);
        paintWithShadow(p, shadow, [&](QPainter& q) { paintCells(q, laidOut, icon); });
    }
    p.restore();
}

} // namespace plenthorn
