#pragma once
// Making and posting pointer events, the state of the mouse buttons and where the pointer is.
// Main thread only. Events posted at the HID level enter the system's event stream as if the
// pointer device had produced them, so the session's event taps see them too.
#include "platform/event_tap.h"
#include "platform/geometry.h"

#include <cstdint>
#include <memory>

namespace plenthorn {

// Whose view of the input state: the login session's combined view, or the pointer hardware's.
enum class EventSourceState : std::int32_t { combinedSession = 0, hidSystem = 1 };
enum class MouseButton : std::uint32_t { left = 0, right = 1, center = 2 };
// Integer fields of an event, by their platform numbers.
enum class EventField : std::uint32_t { mouseDeltaX = 4, mouseDeltaY = 5 };

// Opaque: an event source, released by dropping the last reference.
class EventSource {
public:
    virtual ~EventSource() = default;
};
using EventSourceRef = std::shared_ptr<EventSource>;
using EventRef = std::shared_ptr<Event>;

class PointerEvents {
public:
    virtual ~PointerEvents() = default;

    // True while `button` is down in the view of `state`.
    virtual bool buttonState(EventSourceState state, MouseButton button) = 0;
    // None when no source can be made.
    virtual EventSourceRef createEventSource(EventSourceState state) = 0;
    // How long local pointer input is held back after an event of this source is posted, in seconds.
    virtual void setLocalEventsSuppressionInterval(const EventSourceRef& source, double seconds) = 0;
    // An empty event (source may be null) that carries the pointer's current location; none on failure.
    virtual EventRef createEvent(const EventSourceRef& source) = 0;
    // An event's location in global display coordinates.
    virtual Point eventLocation(const Event& event) = 0;
    // A pointer event of `type` at `location` (source may be null), with zero deltas; none on failure.
    virtual EventRef createMouseEvent(const EventSourceRef& source, EventType type, Point location,
                                      MouseButton button) = 0;
    virtual void setIntegerValueField(Event& event, EventField field, std::int64_t value) = 0;
    // Hands the event to the event stream at `location`, passing the taps from there on.
    virtual void post(TapLocation location, const Event& event) = 0;
};

} // namespace plenthorn
