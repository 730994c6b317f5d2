#pragma once
// The simulated pointer: where it is, and the one path that every pointer event takes, whether it
// comes from the pointer device or is posted: the taps see it first, and where a moved or dragged
// event ends up after them is where the pointer goes. The cursor is drawn where the pointer is.
#include "platform/sim/desktop_changes.h"
#include "platform/sim/event_taps.h"
#include "platform/sim/input_event.h"

#include <functional>
#include <mutex>

namespace plenthorn::sim {

class Pointer {
public:
    Pointer(EventTaps& taps, DesktopChanges& changes, Point start = {})
        : m_taps(taps), m_changes(changes), m_location(start) {}

    Point location() const;
    // The pointer device moves the pointer to `to` (a moved event, or a drag while a button is
    // held); returns where the pointer is afterwards.
    Point move(Point to, EventType type = EventType::mouseMoved);
    // Any thread; events go through one at a time. False when a tap dropped the event, which then
    // changes nothing.
    bool deliver(InputEvent& event);
    // Puts the pointer at `to` without an event (the cursor's warp).
    void warp(Point to);
    // Called with every event that the taps let through, in stream order, on the delivering
    // thread; set it before events flow.
    void setDeliveredObserver(std::function<void(const InputEvent&)> observer) {
        m_observer = std::move(observer);
    }

private:
    static bool movesPointer(EventType type);

    EventTaps& m_taps;
    DesktopChanges& m_changes;
    std::function<void(const InputEvent&)> m_observer;
    std::mutex m_deliveryMutex; // the event stream is serial
    mutable std::mutex m_mutex; // m_location
    Point m_location;
};

} // namespace plenthorn::sim
