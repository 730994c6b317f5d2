#pragma once
// Finds on which display the Dock is: from its Accessibility frame (the bar of its items), or from
// the screen whose usable area is inset on the Dock's edge. Main thread only.
#include "engine/display_info.h"
#include "engine/dock_style.h"
#include "engine/dock_system.h"
#include "platform/accessibility.h"
#include "platform/screens.h"

#include <optional>
#include <vector>

namespace plenthorn {

struct DockInsetMatch {
    DisplayInfo display;
    double inset = 0;
};

// The Dock's list element (the bar of its items); null without the Accessibility permission,
// without a Dock, or when its children cannot be read or hold no list.
AXElementRef dockListElement(Accessibility& accessibility, DockSystem& dockSystem);
// The list element's frame in global coordinates; none unless it has a positive size.
std::optional<Rect> dockFrame(Accessibility& accessibility, DockSystem& dockSystem);
// The first display whose frame holds the rectangle's centre, else the nearest (ties keep the
// earlier display); none for an empty list.
std::optional<DisplayInfo> displayContaining(const Rect& rect, const std::vector<DisplayInfo>& displays);
// The display of a Dock on `edge` whose bar has this frame: the one along whose `edge` line the bar
// lies, flush inside it (shown) or just past it (hidden). A hidden bar past a display's edge may
// lie on the neighbour there, whose frame holds its centre. Else as displayContaining.
std::optional<DisplayInfo> dockDisplayOf(const Rect& frame, const std::vector<DisplayInfo>& displays,
                                         DockEdge edge);
// The display whose screen's usable area is inset most on `edge` (ties keep the earlier one), with
// that inset; none when no screen is inset there.
std::optional<DockInsetMatch>
displayByVisibleFrameInset(Screens& screens, const std::vector<DisplayInfo>& displays, DockEdge edge);

} // namespace plenthorn
