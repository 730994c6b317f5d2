#pragma once
// The system's display services: the active display list and each display's properties, in global
// display coordinates (origin top-left of the main display, y down). Main thread only.
#include "platform/geometry.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace plenthorn {

using DisplayId = std::uint32_t;

class Displays {
public:
    virtual ~Displays() = default;

    // 0 on success, else an error code. Without a buffer (`ids` null) `*count` receives the number
    // of active displays; with one, up to `maxCount` ids are written and `*count` says how many.
    virtual std::int32_t activeDisplayList(std::uint32_t maxCount, DisplayId* ids, std::uint32_t* count) = 0;
    // The display that `id` mirrors, or 0 when it mirrors none.
    virtual DisplayId mirrorsDisplay(DisplayId id) = 0;
    virtual bool isBuiltin(DisplayId id) = 0;
    virtual bool isMain(DisplayId id) = 0;
    // The display with the menu bar (the origin of global coordinates); 0 when there is none.
    virtual DisplayId mainDisplayId() = 0;
    // The display's rectangle in global coordinates; a zero rectangle for an unknown id.
    virtual Rect bounds(DisplayId id) = 0;
    // The display's UUID as its 36-character text, as the system writes it; none when the system
    // has no UUID for it.
    virtual std::optional<QString> uuidString(DisplayId id) = 0;
    virtual std::uint32_t vendorNumber(DisplayId id) = 0;
    virtual std::uint32_t modelNumber(DisplayId id) = 0;
    virtual std::uint32_t serialNumber(DisplayId id) = 0;
};

} // namespace plenthorn
