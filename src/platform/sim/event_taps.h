#pragma once
// The simulated event-tap service and the system's side of it. An event passes through every
// enabled tap that wants its type, in order (by tap location, then placement), each time on the
// thread whose run loop services the tap's source, while the delivering thread waits for the
// answer. A tap whose source no running thread services lets events pass. Taps are made enabled,
// and only while the Accessibility permission is granted.
#include "platform/accessibility.h"
#include "platform/event_tap.h"
#include "platform/sim/input_event.h"
#include "platform/sim/run_loops.h"

#include <mutex>
#include <optional>
#include <vector>

namespace plenthorn::sim {

class SimTap;

enum class TapDisabledReason { timeout, userInput };

class EventTaps final : public plenthorn::EventTaps {
public:
    explicit EventTaps(plenthorn::Accessibility& accessibility) : m_accessibility(accessibility) {}

    EventTapRef createTap(TapLocation location, TapPlacement placement, TapOptions options, EventMask mask,
                          EventTapCallback callback, void* userData) override;
    RunLoopSourceRef createRunLoopSource(const EventTapRef& tap, int order) override;
    void enableTap(const EventTapRef& tap, bool enable) override;
    void invalidateTap(const EventTapRef& tap) override;

    // The system's side. Passes `event` through the taps; false when one dropped it. Callers
    // deliver one event at a time (the pointer does).
    bool deliver(InputEvent& event);
    // The system switches a valid tap off (it answered too slowly, or user input did it) and sends
    // its callback the notification, carrying `location`. Returns what the callback gave back; none
    // when it was not called or dropped the notification.
    std::optional<InputEvent> disableTap(const EventTapRef& tap, TapDisabledReason reason,
                                         Point location = {});

    struct TapStatus {
        bool valid = false;
        bool enabled = false;
        TapLocation location = TapLocation::session;
        TapPlacement placement = TapPlacement::headInsert;
        TapOptions options = TapOptions::defaultFilter;
        EventMask mask = 0;
        void* userData = nullptr;
        std::optional<ThreadRunLoop::Identity> servingThread; // while a live loop services its source
        int callbacks = 0;                                    // callbacks run, notifications included
    };
    TapStatus status(const EventTapRef& tap) const;
    // The valid taps in delivery order.
    std::vector<EventTapRef> taps() const;
    int createdCount() const;

private:
    plenthorn::Accessibility& m_accessibility;
    mutable std::mutex m_mutex; // the tap list only; never held while a callback runs
    std::vector<std::shared_ptr<SimTap>> m_taps;
    int m_created = 0;
};

} // namespace plenthorn::sim
