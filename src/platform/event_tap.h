#pragma once
// Event taps: a callback that sees input events on their way to the applications and may change
// them. A tap's callback runs on the thread whose run loop services the tap's source.
#include "platform/geometry.h"
#include "platform/run_loop.h"

#include <cstdint>
#include <memory>

namespace plenthorn {

// Input event types by their platform numbers, and the two notifications that the system sends a
// tap's callback after switching the tap off.
enum class EventType : std::uint32_t {
    null = 0,
    leftMouseDown = 1,
    leftMouseUp = 2,
    mouseMoved = 5,
    leftMouseDragged = 6,
    rightMouseDragged = 7,
    scrollWheel = 22,
    otherMouseDragged = 27,
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

// One bit per event type, at the bit position of the type's number.
using EventMask = std::uint64_t;
constexpr EventMask eventMaskBit(EventType type) {
    return static_cast<std::uint32_t>(type) < 64 ? EventMask{1} << static_cast<std::uint32_t>(type) : 0;
}

enum class TapLocation { hid = 0, session = 1, annotatedSession = 2 };
enum class TapPlacement { headInsert = 0, tailAppend = 1 };
enum class TapOptions { defaultFilter = 0, listenOnly = 1 }; // a default filter may change events

// An event in flight, which carries its location in global display coordinates; a tap; and the
// proxy handed to callbacks (unused here, opaque).
class Event {
public:
    virtual ~Event() = default;
    Point location;
};
class EventTap {
public:
    virtual ~EventTap() = default;
};
using EventTapRef = std::shared_ptr<EventTap>;
class EventTapProxy;

// Returns the event that goes on (usually `event` itself), or null to drop it.
using EventTapCallback = Event* (*)(EventTapProxy* proxy, EventType type, Event* event, void* userData);

class EventTaps {
public:
    virtual ~EventTaps() = default;

    // None when the tap cannot be made (without the Accessibility permission, for one). The user
    // data is passed to every callback as it is, without ownership.
    virtual EventTapRef createTap(TapLocation location, TapPlacement placement, TapOptions options,
                                  EventMask mask, EventTapCallback callback, void* userData) = 0;
    virtual RunLoopSourceRef createRunLoopSource(const EventTapRef& tap, int order) = 0;
    // Any thread; neither waits for a callback in progress.
    virtual void enableTap(const EventTapRef& tap, bool enable) = 0;
    // The tap delivers nothing more and its source stops being valid.
    virtual void invalidateTap(const EventTapRef& tap) = 0;

    // Global display coordinates. Not virtual: a tap's callback reads every pointer event's location.
    static Point eventLocation(const Event& event) { return event.location; }
    static void setEventLocation(Event& event, Point location) { event.location = location; }
};

} // namespace plenthorn
