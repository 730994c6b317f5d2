/*
 * Keeps the simulated displays in list order, with the id of the main one, and derives frames in
 * both coordinate systems from them. Each arrangement change ends in announce(), which shifts
 * every origin so the main display sits at (0,0), posts the screen-parameters notification and
 * marks the desktop changed. Inset changes announce nothing, and picture changes only mark the
 * desktop.
 */
#include "platform/sim/display_world.h"

#include <algorithm>
#include <utility>

namespace plenthorn::sim {

void DisplayWorld::attach(SimDisplay display) {
    m_displays.push_back(std::move(display));
    // The first attached display that mirrors nothing becomes main while there is none.
    if (m_mainId == 0 && m_displays.back().mirrorOf == 0)
        m_mainId = m_displays.back().id;
    announce();
}

void DisplayWorld::detach(DisplayId id) {
    std::erase_if(m_displays, [id](const SimDisplay& d) { return d.id == id; });
    // Displays that mirrored the removed one now stand alone.
    for (SimDisplay& d : m_displays)
        if (d.mirrorOf == id)
            d.mirrorOf = 0;
    if (m_mainId == id) {
        const auto next = std::find_if(m_displays.begin(), m_displays.end(),
                                       [](const SimDisplay& d) { return d.mirrorOf == 0; });
        // Main passes to the first remaining non-mirror, or to 0 when none is left.
        m_mainId = next == m_displays.end() ? 0 : next->id;
    }
    announce();
}

void DisplayWorld::moveTo(DisplayId id, Point origin) {
    // Unknown ids are ignored. Moving the main display shifts all the others the opposite way once
    // announce normalizes: moving main to (100, 0) moves every other display by −100.
    if (SimDisplay* d = display(id)) {
        d->bounds.x = origin.x;
        d->bounds.y = origin.y;
        announce();
    }
}

void DisplayWorld::setMain(DisplayId id) {
    if (display(id)) {
        m_mainId = id;
        announce();
    }
}

void DisplayWorld::setMirror(DisplayId id, DisplayId mirrored) {
    if (SimDisplay* d = display(id)) {
        d->mirrorOf = mirrored;
        // The display it mirrors leads the mirror set and keeps the menu bar.
        if (id == m_mainId && mirrored != 0 && display(mirrored))
            m_mainId = mirrored;
        announce();
    }
}

void DisplayWorld::setListOrder(const std::vector<DisplayId>& order) {
    auto rank = [&order](const SimDisplay& d) {
        // Ids missing from `order` rank after all listed ones, and the stable sort keeps their
        // relative order.
        return std::find(order.begin(), order.end(), d.id) - order.begin();
    };
    std::stable_sort(m_displays.begin(), m_displays.end(),
                     [&rank](const SimDisplay& a, const SimDisplay& b) { return rank(a) < rank(b); });
    announce();
}

void DisplayWorld::setVisibleInsets(DisplayId id, EdgeInsets insets) {
    // No announce, so watchers are not told about the new insets.
    if (SimDisplay* d = display(id))
        d->visibleInsets = insets;
}

void DisplayWorld::setDesktopPicture(DisplayId id, std::optional<QUrl> picture) {
    if (SimDisplay* d = display(id)) {
        d->screen.desktopPicture = std::move(picture);
        m_changes.notify();
    }
}

SimDisplay* DisplayWorld::display(DisplayId id) {
    const auto found =
        std::find_if(m_displays.begin(), m_displays.end(), [id](const SimDisplay& d) { return d.id == id; });
    return found == m_displays.end() ? nullptr : &*found;
}

const SimDisplay* DisplayWorld::display(DisplayId id) const {
    return const_cast<DisplayWorld*>(this)->display(id);
}

void DisplayWorld::countQueried() {
    // The action is cleared before it runs, so it runs once, even if it queries the count again.
    if (auto action = std::exchange(m_afterCount, nullptr))
        action();
}

Rect DisplayWorld::boundsOf(const SimDisplay& display) const {
    if (display.mirrorOf != 0)
        if (const SimDisplay* mirrored = this->display(display.mirrorOf))
            return mirrored->bounds;
    return display.bounds;
}

std::vector<const SimDisplay*> DisplayWorld::screenOrder() const {
    std::vector<const SimDisplay*> order;
    // Mirrors and displays without a screen are left out; main comes first, then the rest in list
    // order.
    auto hasScreen = [](const SimDisplay& d) { return d.mirrorOf == 0 && d.screen.present; };
    if (const SimDisplay* main = display(m_mainId); main && hasScreen(*main))
        order.push_back(main);
    for (const SimDisplay& d : m_displays)
        if (d.id != m_mainId && hasScreen(d))
            order.push_back(&d);
    return order;
}

Rect DisplayWorld::screenFrame(const SimDisplay& display) const {
    const SimDisplay* main = this->display(m_mainId);
    const double mainHeight = main ? main->bounds.height : 0;
    const Rect b = boundsOf(display);
    // Flips y around the main display's height: with main 1080 high, a display at y −900 and
    // height 900 gets a frame y of 1080.
    return {b.minX(), mainHeight - b.maxY(), b.maxX() - b.minX(), b.maxY() - b.minY()};
}

Rect DisplayWorld::visibleFrame(const SimDisplay& display) const {
    const Rect f = screenFrame(display);
    const EdgeInsets& in = display.visibleInsets;
    // The top inset is the taller of the menu bar and the safe area, plus the extra inset;
    // negative sizes clamp to 0.
    const double top = std::max(m_parameters.menuBarHeight, display.screen.safeAreaTop) + in.top;
    return {f.x + in.left, f.y + in.bottom, std::max(0.0, f.width - in.left - in.right),
            std::max(0.0, f.height - top - in.bottom)};
}

void DisplayWorld::normalize() {
    const SimDisplay* main = display(m_mainId);
    if (!main)
        return;
    // Moves every display by the main display's origin, so main lands at (0,0).
    const Point shift = main->bounds.origin();
    for (SimDisplay& d : m_displays) {
        d.bounds.x -= shift.x;
        d.bounds.y -= shift.y;
    }
}

void DisplayWorld::announce() {
    normalize();
    m_notifications.post(notifications::screenParametersChanged);
    m_changes.notify();
}

} // namespace plenthorn::sim
