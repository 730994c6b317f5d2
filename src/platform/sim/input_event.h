#pragma once
// An input event of the simulated desktop, as taps see it and as the pointer receives it.
#include "platform/event_tap.h"

#include <cstdint>

namespace plenthorn::sim {

class InputEvent final : public plenthorn::Event {
public:
    InputEvent() = default;
    InputEvent(EventType eventType, Point at, Point movement = {}) : type(eventType), delta(movement) {
        location = at;
    }
    InputEvent(const InputEvent&) = default;
    InputEvent& operator=(const InputEvent&) = default;

    EventType type = EventType::mouseMoved; // `location` is the base's
    Point delta;                            // the movement's delta fields, x and y
    bool hasSource = false;                 // made with an event source (posted events only)
    std::uint64_t source = 0;               // which source, numbered from 1 as created; 0 for none
};

} // namespace plenthorn::sim
