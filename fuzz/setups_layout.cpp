// The setups file read as the Setups page draws it: every setup it accepts is laid out at each density
// and its tiles' geometry worked out (the Dock preview, the menu-bar strip, the picture's pixels).
// Nothing may reach undefined behaviour, and every position the painter gets is a finite number.
#include "engine/setups_codec.h"
#include "views/arrangement_layout.h"
#include "views/display_tile.h"
#include "views/image_effects.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace plenthorn;

namespace {

void requireFinite(double v) {
    if (!std::isfinite(v))
        std::abort();
}

void requireFinite(const QRectF& r) {
    requireFinite(r.x());
    requireFinite(r.y());
    requireFinite(r.width());
    requireFinite(r.height());
}

// A Dock of a few apps, a divider and the trash, as the previews usually show it.
const std::vector<DockTile>& dockItems() {
    static const std::vector<DockTile> items{{QStringLiteral("finder"), DockTile::Item{QStringLiteral("/F")}},
                                             {QStringLiteral("mail"), DockTile::Item{QStringLiteral("/M")}},
                                             {QStringLiteral("divider"), DockTile::Divider{}},
                                             {QStringLiteral("trash"), DockTile::Trash{false}}};
    return items;
}

void layOut(const DisplaySetup& setup, ArrangementDensity density, QSizeF view) {
    const ArrangementLayout layout = arrangementLayout(setup.displays, density, view);
    requireFinite(layout.scale);
    requireFinite(layout.offset.x());
    requireFinite(layout.offset.y());
    for (const DisplaySnapshot& display : setup.displays) {
        const QRectF rect = layout.tileRect(display.frame);
        requireFinite(rect);
        DisplayTile tile{display,         display.uuid == setup.targetDisplayUUID,
                         false,           false,
                         false,           setup.dock,
                         setup.dock.edge, layout.scale,
                         density};
        const DockPreviewGeometry g = tile.preview(rect.size()).geometry(dockItems());
        requireFinite(g.bar);
        if (g.showsIcons)
            for (const DockPreviewCell& cell : DockPreview::cells(g, dockItems()))
                requireFinite(cell.mark);
        requireFinite(tile.ghost(rect.size()).geometry(dockItems()).bar);
        requireFinite(DisplayTile::notchRect(DisplayTile::stripHeight(density, layout.scale), rect.width()));
        const QSize pixels = pixelSize(rect.size() + QSizeF(2 * DisplayTile::outerMargin + 1, 0), 2);
        if (pixels.width() < 0 || pixels.height() < 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SetupsDecoding decoded = decodeSetups(bytes);
    for (const DisplaySetup& setup : decoded.setups)
        for (ArrangementDensity density :
             {ArrangementDensity::regular, ArrangementDensity::compact, ArrangementDensity::thumbnail}) {
            layOut(setup, density, QSizeF(92, 54));
            layOut(setup, density, QSizeF(3, 2)); // smaller than the padding
        }
    return 0;
}
