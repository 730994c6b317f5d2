#pragma once
// Takes the Dock to a display by posting pointer pushes against that display's Dock edge, checking
// where it is with the Dock locator, and hides the cursor meanwhile where the window server allows it.
// Main thread only. A move keeps references to its mover and services: they must outlive it.
#include "engine/display_info.h"
#include "engine/dock_style.h"
#include "engine/dock_system.h"
#include "platform/accessibility.h"
#include "platform/cursor.h"
#include "platform/displays.h"
#include "platform/dynamic_loader.h"
#include "platform/log.h"
#include "platform/pointer_events.h"
#include "platform/screens.h"
#include "platform/task.h"

#include <optional>
#include <vector>

namespace plenthorn {

// The mover's process-wide flags, shared by every mover of the process: the application's entry
// makes one and hands it to the mover; tests make or reset their own.
struct DockMoverContext {
    bool cursorHidden = false;                  // a move hid the cursor and must show it again
    std::optional<bool> backgroundCursorHiding; // set up at the first move that needs it, then kept

    void reset() { *this = DockMoverContext{}; }
};

// The platform services a move uses: the pointer and cursor it drives, where it looks for the Dock,
// the window server's library for hiding the cursor, and the log.
struct DockMoverServices {
    PointerEvents& events;
    Cursor& cursor;
    Displays& displays;
    Screens& screens;
    Accessibility& accessibility;
    DynamicLoader& loader;
    LogSink& log;
};

class DockMover {
public:
    DockMover(const DockMoverServices& services, DockSystem& dockSystem, DockMoverContext& context);
    DockMover(const DockMover&) = delete;
    DockMover& operator=(const DockMover&) = delete;

    // Pushes the Dock onto `target`'s `edge`; true once it is found there. False at once while
    // another move of this mover runs, and at its next step once the Dock process it began with is
    // gone (nothing is left to push). With `force` the Dock is found only by its frame. It does not
    // stop for the awaiting task's cancellation: a pause cut short counts as done.
    Async<bool> move(DisplayInfo target, std::vector<DisplayInfo> displays, DockEdge edge, bool force);
    bool isMoving() const { return m_isMoving; }

    // The time of the success line: a decimal number of seconds with at least one decimal place,
    // never in exponent form, then the word seconds.
    static QString secondsText(Duration elapsed);

private:
    class Session;
    struct Request;

    Async<void> waitForButtons();
    enum class AttemptEnd { arrived, missed, dockGone };
    Async<AttemptEnd> runAttempt(Session& session, Point at, const Request& request);
    bool isDockOnTarget(const Request& request);
    bool isDockGone(const Request& request);
    bool enableBackgroundCursorHiding();

    Accessibility& m_accessibility;
    DockSystem& m_dockSystem;
    Screens& m_screens;
    Displays& m_displays;
    PointerEvents& m_events;
    Cursor& m_cursor;
    DynamicLoader& m_loader;
    DockMoverContext& m_context;
    Logger m_log;
    bool m_isMoving = false;
};

} // namespace plenthorn
