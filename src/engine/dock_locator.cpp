/*
 * Locates the Dock through the accessibility API and works out which display holds it.
 * dockListElement finds the list child of the Dock process's application element, and dockFrame
 * reads that element's position and size into a rectangle. dockDisplayOf prefers a display whose
 * edge line the frame lies flush against, and otherwise falls back to displayContaining, which
 * uses the frame's centre or the nearest display. displayByVisibleFrameInset answers the same
 * question from the screens' visible frames instead.
 */
#include "engine/dock_locator.h"

#include <algorithm>
#include <cmath>

namespace plenthorn {

namespace {

// Caps how long accessibility messages to the Dock may take, so an unresponsive Dock holds up the
// caller only briefly.
constexpr float messagingTimeout = 0.25f;

bool hasListRole(Accessibility& accessibility, const AXElementRef& child) {
    AXAttributeValue role;
    if (accessibility.copyAttributeValue(child, axName::role, role) != axError::success)
        return false;
    const QString* text = std::get_if<QString>(&role);
    return text && *text == axName::listRole;
}

AXValueRef wrappedAttribute(Accessibility& accessibility, const AXElementRef& element, const QString& name) {
    AXAttributeValue value;
    if (accessibility.copyAttributeValue(element, name, value) != axError::success)
        return nullptr;
    const AXValueRef* wrapped = std::get_if<AXValueRef>(&value);
    return wrapped ? *wrapped : nullptr;
}

double distanceTo(const Rect& frame, Point c) {
    // The gap on each axis is zero inside the frame; e.g. frame x 0..100 and c.x 130 give dx 30.
    const double dx = std::max({frame.minX() - c.x, 0.0, c.x - frame.maxX()});
    const double dy = std::max({frame.minY() - c.y, 0.0, c.y - frame.maxY()});
    return std::sqrt(dx * dx + dy * dy);
}

// How far the nearer long side of a bar lies from the display's `edge` line, when the bar lies
// along that line within the display's extent; none otherwise.
std::optional<double> distanceFromEdgeLine(DockEdge edge, const Rect& bar, const Rect& d) {
    double line = 0;
    switch (edge) {
    case DockEdge::left:
    case DockEdge::right:
        // The half-open range gives a bar centred on the border of two stacked displays only to
        // the display whose range starts at that border.
        if (!(d.minY() <= bar.midY() && bar.midY() < d.maxY()))
            return std::nullopt;
        line = edge == DockEdge::left ? d.minX() : d.maxX();
        // Taking the nearer long side makes the result the same whichever side of the line the bar
        // lies on.
        return std::min(std::abs(bar.minX() - line), std::abs(bar.maxX() - line));
    case DockEdge::bottom:
        break;
    }
    // Bottom, and any value outside the listed cases, uses the horizontal test against the
    // display's maxY line.
    if (!(d.minX() <= bar.midX() && bar.midX() < d.maxX()))
        return std::nullopt;
    line = d.maxY();
    return std::min(std::abs(bar.minY() - line), std::abs(bar.maxY() - line));
}

// In screen coordinates, where the bottom of a screen has the smallest y.
double insetOn(DockEdge edge, const Rect& frame, const Rect& visible) {
    switch (edge) {
    case DockEdge::left:
        return visible.minX() - frame.minX();
    case DockEdge::right:
        return frame.maxX() - visible.maxX();
    case DockEdge::bottom:
        break;
    }
    // The bottom inset runs from the frame's lowest y up to the visible frame's lowest y.
    return visible.minY() - frame.minY();
}

} // namespace

AXElementRef dockListElement(Accessibility& accessibility, DockSystem& dockSystem) {
    if (!accessibility.isProcessTrusted())
        return nullptr;
    const std::optional<RunningApplication> dock = dockSystem.dockApplication();
    if (!dock)
        return nullptr;
    const AXElementRef application = accessibility.createApplicationElement(dock->processIdentifier);
    accessibility.setMessagingTimeout(application, messagingTimeout);
    AXAttributeValue children;
    if (accessibility.copyAttributeValue(application, axName::children, children) != axError::success)
        return nullptr;
    const auto* list = std::get_if<std::vector<AXElementRef>>(&children);
    if (!list)
        return nullptr;
    for (const AXElementRef& child : *list)
        if (child && hasListRole(accessibility, child))
            return child;
    return nullptr;
}

std::optional<Rect> dockFrame(Accessibility& accessibility, DockSystem& dockSystem) {
    const AXElementRef list = dockListElement(accessibility, dockSystem);
    if (!list)
        return std::nullopt;
    const AXValueRef position = wrappedAttribute(accessibility, list, axName::position);
    const AXValueRef size = wrappedAttribute(accessibility, list, axName::size);
    if (!position || !size)
        return std::nullopt;
    Point origin;
    Size extent;
    accessibility.pointValue(position, origin);
    accessibility.sizeValue(size, extent);
    // A zero or negative width or height yields no frame.
    if (!(extent.width > 0 && extent.height > 0))
        return std::nullopt;
    return Rect{origin.x, origin.y, extent.width, extent.height};
}

std::optional<DisplayInfo> displayContaining(const Rect& rect, const std::vector<DisplayInfo>& displays) {
    const Point c{rect.midX(), rect.midY()};
    for (const DisplayInfo& display : displays)
        if (display.frame.contains(c))
            return display;
    const DisplayInfo* best = nullptr;
    double bestDistance = 0;
    for (const DisplayInfo& display : displays) {
        const double distance = distanceTo(display.frame, c);
        // The strict comparison keeps the earlier display on a tie; an empty list yields none.
        if (!best || distance < bestDistance) {
            best = &display;
            bestDistance = distance;
        }
    }
    return best ? std::optional<DisplayInfo>(*best) : std::nullopt;
}

std::optional<DisplayInfo> dockDisplayOf(const Rect& frame, const std::vector<DisplayInfo>& displays,
                                         DockEdge edge) {
    // Flush means within half a point, whatever the rounding of the Dock's frame.
    constexpr double flush = 0.5;
    const DisplayInfo* best = nullptr;
    double bestDistance = flush;
    for (const DisplayInfo& display : displays) {
        const std::optional<double> distance = distanceFromEdgeLine(edge, frame, display.frame);
        // Only distances up to flush qualify, since bestDistance starts there; the first one may
        // equal 0.5, and later ones must be strictly nearer, so ties keep the earlier display.
        // Example: displays at x 0..1920 and 1920..3840 with a left-edge Dock at minX 1920 give
        // distances 1920 and 0, so the right display wins.
        if (distance && *distance <= bestDistance && (!best || *distance < bestDistance)) {
            best = &display;
            bestDistance = *distance;
        }
    }
    // With no flush display, containment or nearness of the frame's centre decides.
    return best ? std::optional<DisplayInfo>(*best) : displayContaining(frame, displays);
}

std::optional<DockInsetMatch>
displayByVisibleFrameInset(Screens& screens, const std::vector<DisplayInfo>& displays, DockEdge edge) {
    std::optional<DockInsetMatch> best;
    for (const DisplayInfo& display : displays) {
        const std::optional<ScreenRef> screen = DisplayInfo::screen(screens, display.id);
        if (!screen)
            continue;
        const double inset = insetOn(edge, screens.frame(*screen), screens.visibleFrame(*screen));
        // Displays with no inset on that edge are ignored, and so are displays without a matching
        // screen; the largest inset wins and a tie keeps the earlier display.
        if (inset > 0 && (!best || inset > best->inset))
            best = DockInsetMatch{display, inset};
    }
    return best;
}

} // namespace plenthorn
