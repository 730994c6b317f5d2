#pragma once
// A connected display as the system reports it now (DisplayInfo), and the remembered form of a
// display without its run-time id (DisplaySnapshot). Frames are in global display coordinates.
#include "platform/displays.h"
#include "platform/geometry.h"
#include "platform/screens.h"

#include <QString>

#include <optional>
#include <vector>

namespace plenthorn {

struct DisplayInfo {
    DisplayId id = 0;
    QString uuid;
    QString name;
    Rect frame;
    bool isMain = false;
    bool isBuiltin = false;
    bool hasNotch = false;

    // The active displays that mirror no other display, sorted by left edge, then top edge. Every
    // failure of the system's display list gives the empty list. Main thread only.
    static std::vector<DisplayInfo> activeDisplays(Displays& displays, Screens& screens);
    // The display's UUID text as the system gives it, else "display-<vendor>-<model>-<serial>".
    static QString uuidString(Displays& displays, DisplayId id);
    // The first screen whose number is `id`. Main thread only.
    static std::optional<ScreenRef> screen(Screens& screens, DisplayId id);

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
