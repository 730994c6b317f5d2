#pragma once
// One display's tile in the arrangement: its desktop picture, the menu-bar strip (and notch) of the
// main display, the real Dock on the target display or a ghost Dock on a hovered one, and its name;
// then the rounded clip, border, target mark, shadow, dimming and hover growth. Holds no state: the
// arrangement view gives the flags and, while they animate, how far each change has got.
#include "engine/display_info.h"
#include "engine/dock_style.h"
#include "views/arrangement_density.h"
#include "views/dock_preview.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace plenthorn {

// How far each of a tile's animated changes has got: 0 off … 1 on. A spring may pass 1 on the way.
struct TileMotion {
    double hover = 0;
    double target = 0;
    double press = 0;
    std::optional<DockStyle> fromStyle; // the Dock's style that the previews reshape from
    double styleProgress = 1;
    double picture = 1; // how far a new desktop picture has faded in over the one before
};

// What the animated values come to at one instant.
struct TileLook {
    double borderOpacity = 0.16;
    double markOpacity = 0;    // the target ring or inner border
    double previewOpacity = 0; // the real Dock
    double ghostOpacity = 0;
    double saturation = 1;
    double opacity = 1;
    double scale = 1; // about the tile's centre
};

// What a tile draws that it does not own.
struct TileSources {
    QImage wallpaper;         // null: the fallback gradient
    QImage previousWallpaper; // what the picture fades in over; null: the fallback gradient
    std::vector<DockTile> dockItems;
    DockPreview::IconLookup icon;
    QColor accent;
};

struct DisplayTile {
    DisplaySnapshot display;
    bool isTarget = false;
    bool isHovered = false;
    bool isInteractive = false;
    bool isUnavailable = false;
    DockStyle style;
    DockEdge previewEdge = DockEdge::bottom;
    double scale = 1;
    ArrangementDensity density = ArrangementDensity::regular;

    // Room that the ring and the shadow take around the tile.
    static constexpr double outerMargin = 12;

    static double stripHeight(ArrangementDensity density, double scale);
    // Centred on the top of a tile of width w.
    static QRectF notchRect(double stripHeight, double w);

    // The flags at rest.
    TileMotion restingMotion() const;
    TileLook look(const TileMotion& motion) const;
    DockPreview preview(QSizeF size) const;
    DockPreview ghost(QSizeF size) const;

    // Draws the tile on `rect`; `p` must paint on a QImage.
    void paint(QPainter& p, const QRectF& rect, const TileMotion& motion, const TileSources& sources) const;
};

} // namespace plenthorn
