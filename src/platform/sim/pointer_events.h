#pragma once
// The simulated pointer-event services: mouse buttons that tests press, event sources, events that
// carry a location and deltas, and posting them through the pointer's one event path. The newest
// posted events are recorded with the executor's time each was posted at. Failures are injectable.
#include "platform/executor.h"
#include "platform/pointer_events.h"
#include "platform/sim/pointer.h"
#include "platform/sim/recent_records.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plenthorn::sim {

struct PostedEvent {
    EventType type = EventType::mouseMoved;
    Point location; // as posted, before any tap saw it
    Point delta;
    TapLocation tap = TapLocation::hid;
    bool hasSource = false;
    Instant when;
    friend bool operator==(const PostedEvent&, const PostedEvent&) = default;
};

class PointerEvents final : public plenthorn::PointerEvents {
public:
    // Until an application changes it, a source holds local input back this long after its events.
    static constexpr double defaultSuppressionInterval = 0.25;

    PointerEvents(Executor& clock, Pointer& pointer) : m_clock(clock), m_pointer(pointer) {}

    bool buttonState(EventSourceState state, MouseButton button) override;
    EventSourceRef createEventSource(EventSourceState state) override;
    void setLocalEventsSuppressionInterval(const EventSourceRef& source, double seconds) override;
    EventRef createEvent(const EventSourceRef& source) override;
    Point eventLocation(const Event& event) override;
    EventRef createMouseEvent(const EventSourceRef& source, EventType type, Point location,
                              MouseButton button) override;
    void setIntegerValueField(Event& event, EventField field, std::int64_t value) override;
    void post(TapLocation location, const Event& event) override;

    // Control: the user holds a button down or lets it go.
    void setButtonDown(MouseButton button, bool down);
    int buttonChecks() const { return m_buttonChecks; }

    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    // Failure injection.
    void setSourceCreationFails(bool fails);
    void setLocationUnavailable(bool unavailable);
    void setMouseEventCreationFails(bool fails);

    // Observation: the newest `recordedEvents` posted.
    static constexpr std::size_t recordedEvents = 1024;
    const std::vector<PostedEvent>& posted() const { return m_posted.all(); }
    // Called with each event as it is posted, before any tap sees it, and the number of the source
    // that posted it (one per source created, from 1; 0 for none); one observer.
    void setPostObserver(std::function<void(const PostedEvent&, std::uint64_t source)> observer) {
        m_postObserver = std::move(observer);
    }
    void clearPosted() { m_posted.clear(); }
    int sourcesCreated() const { return m_sourcesCreated; }
    // Sources not yet released by their holders.
    int liveSources() const { return *m_liveSources; }
    // The suppression interval of the most recently created source that is still alive.
    std::optional<double> lastSourceSuppressionInterval() const;

private:
    Executor& m_clock;
    Pointer& m_pointer;
    bool m_buttons[3] = {false, false, false};
    int m_buttonChecks = 0;
    bool m_sourceFails = false;
    bool m_locationFails = false;
    bool m_mouseEventFails = false;
    RecentRecords<PostedEvent> m_posted{recordedEvents};
    std::function<void(const PostedEvent&, std::uint64_t source)> m_postObserver;
    int m_sourcesCreated = 0;
    std::shared_ptr<int> m_liveSources = std::make_shared<int>(0);
    std::weak_ptr<EventSource> m_lastSource;
};

} // namespace plenthorn::sim
