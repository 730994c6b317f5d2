#pragma once
// Where the displays' tiles go in the arrangement view: the union of the display frames scaled to
// fit the view less its padding, centred, each tile inset by half the gap so that touching displays
// show exactly the gap between their tiles. Pure functions.
#include "engine/display_info.h"
#include "views/arrangement_density.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace plenthorn {

struct ArrangementLayout {
    std::optional<Rect> bounds; // union of the frames, global display coordinates; none: no displays
    double scale = 1;           // view points per display point
    QPointF offset;             // where the top-left corner of bounds lands in the view
    double gap = 0;

    // The tile of a display with this frame, in view coordinates.
    QRectF tileRect(const Rect& frame) const;
};

ArrangementLayout arrangementLayout(const std::vector<DisplaySnapshot>& displays, ArrangementDensity density,
                                    QSizeF size);

// The hover bookkeeping of a clickable tile. A tile's exit clears the hover only while it is still
// that tile's, so moving straight from one tile to the next keeps the new one whatever the order in
// which the enter and exit reports arrive.
namespace TileInteraction {
void enter(std::optional<QString>& hoveredUUID, const QString& uuid);
void exit(std::optional<QString>& hoveredUUID, const QString& uuid);
} // namespace TileInteraction

} // namespace plenthorn
