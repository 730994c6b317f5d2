/*
 * Answers each display query by looking the id up in the display world; an unknown id gives 0,
 * false, an empty rect or no UUID. activeDisplayList follows a two-call pattern: a null ids
 * pointer asks for the count, and a later call fills the ids.
 */
#include "platform/sim/display_service.h"

#include <algorithm>

namespace plenthorn::sim {

std::int32_t DisplayService::activeDisplayList(std::uint32_t maxCount, DisplayId* ids, std::uint32_t* count) {
    // A null count pointer is rejected before any injected list error is consulted.
    if (!count)
        return DisplayWorld::illegalArgumentCode;
    const auto& displays = m_world.displays();
    if (!ids) {
        // An injected error can fail the count call; on success, countQueried runs a one-shot
        // action that can change the displays between the count and the fill.
        if (const std::int32_t error = m_world.listError(DisplayWorld::ListCall::count))
            return error;
        *count = static_cast<std::uint32_t>(displays.size());
        m_world.countQueried();
        return 0;
    }
    if (const std::int32_t error = m_world.listError(DisplayWorld::ListCall::fill))
        return error;
    // The fill is cut at maxCount; with maxCount 1 and three displays, one id is written and count
    // is 1.
    const std::size_t written = std::min<std::size_t>(maxCount, displays.size());
    for (std::size_t i = 0; i < written; ++i)
        ids[i] = displays[i].id;
    *count = static_cast<std::uint32_t>(written);
    return 0;
}

DisplayId DisplayService::mirrorsDisplay(DisplayId id) {
    const SimDisplay* d = m_world.display(id);
    return d ? d->mirrorOf : 0;
}

bool DisplayService::isBuiltin(DisplayId id) {
    const SimDisplay* d = m_world.display(id);
    return d && d->builtin;
}

bool DisplayService::isMain(DisplayId id) {
    // Id 0 is never the main display, even when the world has no main display and mainId is 0.
    return id != 0 && id == m_world.mainId();
}

Rect DisplayService::bounds(DisplayId id) {
    const SimDisplay* d = m_world.display(id);
    // A mirror reports the bounds of the display it mirrors.
    return d ? m_world.boundsOf(*d) : Rect{};
}

std::optional<QString> DisplayService::uuidString(DisplayId id) {
    const SimDisplay* d = m_world.display(id);
    return d ? d->uuid : std::nullopt;
}

std::uint32_t DisplayService::vendorNumber(DisplayId id) {
    const SimDisplay* d = m_world.display(id);
    return d ? d->vendor : 0;
}

std::uint32_t DisplayService::modelNumber(DisplayId id) {
    const SimDisplay* d = m_world.display(id);
    return d ? d->model : 0;
}

std::uint32_t DisplayService::serialNumber(DisplayId id) {
    const SimDisplay* d = m_world.display(id);
    return d ? d->serial : 0;
}

} // namespace plenthorn::sim
