#pragma once
// The system's screen objects: one per drawable display, each with its number (the display id),
// name, safe-area inset and frames in the platform's screen coordinates (origin bottom-left of the
// main display, y up). Main thread only. A screen that has gone answers with empty values.
#include "platform/displays.h"
#include "platform/geometry.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

namespace plenthorn {

// An opaque reference to one screen object of the system.
struct ScreenRef {
    std::uint64_t handle = 0;
    friend bool operator==(const ScreenRef&, const ScreenRef&) = default;
};

class Screens {
public:
    virtual ~Screens() = default;

    // The screens in the system's order; the one with the menu bar comes first.
    virtual std::vector<ScreenRef> screens() = 0;
    // The screen's number, as an unsigned 32-bit display id; none when it has no number.
    virtual std::optional<DisplayId> screenNumber(ScreenRef screen) = 0;
    virtual QString localizedName(ScreenRef screen) = 0;
    // The top of the screen's safe-area insets (greater than 0 under a camera housing).
    virtual double safeAreaTop(ScreenRef screen) = 0;
    // Frames in screen coordinates (bottom-left origin); the visible frame leaves out the menu bar
    // and the Dock.
    virtual Rect frame(ScreenRef screen) = 0;
    virtual Rect visibleFrame(ScreenRef screen) = 0;
    // The file of the screen's desktop picture; none when it has none.
    virtual std::optional<QUrl> desktopImageURL(ScreenRef screen) = 0;
};

} // namespace plenthorn
