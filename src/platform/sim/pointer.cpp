/*
 * Holds the pointer location under its own mutex and runs every event through deliver, which is
 * serialized by a second mutex. The taps see each event first; for moves and drags the location is
 * then updated and desktop watchers are notified, and last the observer is called.
 */
#include "platform/sim/pointer.h"

namespace plenthorn::sim {

Point Pointer::location() const {
    std::lock_guard lock(m_mutex);
    return m_location;
}

Point Pointer::move(Point to, EventType type) {
    const Point from = location();
    // The delta is taken from the location before delivery, so a move from (10,10) to (13,8)
    // carries (3,-2).
    InputEvent event(type, to, {to.x - from.x, to.y - from.y});
    deliver(event);
    return location();
}

bool Pointer::deliver(InputEvent& event) {
    std::lock_guard serial(m_deliveryMutex);
    if (!m_taps.deliver(event))
        return false;
    if (movesPointer(event.type)) {
        {
            std::lock_guard lock(m_mutex);
            m_location = event.location;
        }
        m_changes.notify();
    }
    if (m_observer)
        m_observer(event);
    return true;
}

void Pointer::warp(Point to) {
    {
        std::lock_guard lock(m_mutex);
        m_location = to;
    }
    m_changes.notify();
}

bool Pointer::movesPointer(EventType type) {
    switch (type) {
    case EventType::mouseMoved:
    case EventType::leftMouseDragged:
    case EventType::rightMouseDragged:
    case EventType::otherMouseDragged:
        return true;
    default:
        return false;
    }
}

} // namespace plenthorn::sim
