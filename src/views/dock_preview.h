#pragma once
// The miniature Dock on a display tile: a bar at the tile's Dock edge, sized from the Dock's icon
// size and its items, shrunk (never grown) to fit 0.92 of that edge, with the items' icons when there
// is room. The faint "ghost" form shows where the Dock would go on a hovered display.
#include "engine/dock_style.h"
#include "views/arrangement_density.h"
#include "views/dock_tile.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace plenthorn {

// Lengths in view points unless named Dock points.
struct DockPreviewGeometry {
    DockEdge edge = DockEdge::bottom;
    double icon = 0;    // the Dock's icon size, Dock points
    double natural = 0; // the Dock's length, Dock points
    double fit = 1;     // shrink factor, at most 1
    double thickness = 0;
    double length = 0;
    double inset = 0; // from the Dock edge
    QRectF bar;       // in the tile's coordinates
    double cornerRadius = 0;
    double cell = 0; // c: the side of an icon's cell
    bool showsIcons = false;
    double fillOpacity = 0;
    double outlineOpacity = 0;
    double outlineWidth = 0;
    bool dashed = false;
    double opacity = 1; // of the whole bar

    // Between two geometries of the same edge, for the style's animation.
    static DockPreviewGeometry blend(const DockPreviewGeometry& a, const DockPreviewGeometry& b, double t);
};

// One cell of the icon row, in the tile's coordinates.
struct DockPreviewCell {
    DockTile::Kind kind;
    QRectF cell;
    QRectF mark; // the divider's line, or the icon's square
};

struct DockPreview {
    DockStyle style;
    double scale = 1; // view points per display point
    QSizeF tileSize;  // of the display tile, view points
    ArrangementDensity density = ArrangementDensity::regular;
    bool isGhost = false;

    using IconLookup = std::function<std::optional<QImage>(const DockTile::Kind&)>;

    DockPreviewGeometry geometry(int itemCount, int dividerCount) const;
    DockPreviewGeometry geometry(const std::vector<DockTile>& items) const;
    static std::vector<DockPreviewCell> cells(const DockPreviewGeometry& g,
                                              const std::vector<DockTile>& items);
    // Draws the bar and, when there is room, the icons, at `opacity` on top of the bar's own.
    static void paint(QPainter& p, const DockPreviewGeometry& g, const std::vector<DockTile>& items,
                      const IconLookup& icon, double opacity = 1);
};

} // namespace plenthorn
