#pragma once
// A connected display as the system reports it now (DisplayInfo), and the remembered form of a
// display without its run-time id (DisplaySnapshot). Frames are in global display coordinates.
#include "platform/geometry.h"

#include <QString>

#include <cstdint>

namespace plenthorn {

using DisplayId = std::uint32_t;

struct DisplayInfo {
    DisplayId id = 0;
    QString uuid;
    QString name;
    Rect frame;
    bool isMain = false;
    bool isBuiltin = false;
    bool hasNotch = false;

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

struct DisplaySnapshot {
    QString uuid;
    QString name;
    Rect frame;
    bool isMain = false;
    bool isBuiltin = false;
    bool hasNotch = false;

    DisplaySnapshot() = default;
    explicit DisplaySnapshot(const DisplayInfo& display)
        : uuid(display.uuid), name(display.name), frame(display.frame), isMain(display.isMain),
          isBuiltin(display.isBuiltin), hasNotch(display.hasNotch) {}

    friend bool operator==(const DisplaySnapshot&, const DisplaySnapshot&) = default;
};

} // namespace plenthorn
