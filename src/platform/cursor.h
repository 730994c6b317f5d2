#pragma once
// The on-screen cursor: placing it without an event, coupling it to the pointer device, hiding and
// showing it. Main thread only. Results are error codes, 0 on success.
#include "platform/displays.h"
#include "platform/geometry.h"

#include <cstdint>

namespace plenthorn {

class Cursor {
public:
    virtual ~Cursor() = default;

    // Puts the cursor at `location` (global display coordinates) without posting an event.
    virtual std::int32_t warpCursorPosition(Point location) = 0;
    // Whether moving the pointer device moves the cursor.
    virtual std::int32_t associateMouseAndCursorPosition(bool connected) = 0;
    // Hides and shows are counted: the cursor shows again after as many shows as hides.
    virtual std::int32_t hideCursor(DisplayId display) = 0;
    virtual std::int32_t showCursor(DisplayId display) = 0;
};

} // namespace plenthorn
