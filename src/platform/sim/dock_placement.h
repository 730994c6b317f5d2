#pragma once
// The simulated Dock on the displays: the display it shows on, its bar's frame, the usable area it
// takes from that display's screen, and its move to another display when pointer-moved events,
// after the session's taps, push outward across that display's Dock edge, at its outermost line,
// where no neighbour continues the desktop. It comes back on the main display after an edge change
// or a relaunch, and its bar joins the Accessibility tree a little after a relaunch. The insets
// follow a display change when its notification is delivered. Decided from the simulation's own
// state alone. Main thread only, except the delivered-event hook it installs.
#include "platform/executor.h"
#include "platform/lifetime.h"
#include "platform/notification_center.h"
#include "platform/sim/desktop_changes.h"
#include "platform/sim/display_world.h"
#include "platform/sim/dock_process.h"
#include "platform/sim/pointer.h"

#include <chrono>
#include <optional>
#include <vector>

namespace plenthorn::sim {

// A stretch of a display's Dock edge where pushes never summon the Dock (along x for the bottom
// edge, y for the sides; half-open).
struct DeadStretch {
    DisplayId display = 0;
    double from = 0;
    double to = 0;
};

struct DockPlacementParameters {
    int pushThreshold = 8; // consecutive outward pushes on one display's free edge that summon the Dock
    Duration relocationLatency = std::chrono::milliseconds(50); // until the new frame and inset show
    Duration barAppearDelay = std::chrono::milliseconds(300);   // after a relaunch
    int itemCount = 12;                                         // tiles along the bar
    double barMargin = 16;    // added to the icon size across the bar, and once along it
    double hiddenInset = 0;   // the usable-area inset while auto-hidden
    double hiddenOutward = 1; // how far the hidden bar's frame lies past the edge, in thicknesses
    std::vector<DeadStretch> deadStretches;
};

class DockPlacement {
public:
    using Parameters = DockPlacementParameters;
    enum class Edge { left, bottom, right };

    DockPlacement(Executor& clock, DisplayWorld& world, DockProcess& dock, Pointer& pointer,
                  NotificationCenter& notifications, DesktopChanges& changes);
    ~DockPlacement();
    DockPlacement(const DockPlacement&) = delete;
    DockPlacement& operator=(const DockPlacement&) = delete;

    Parameters& parameters() { return m_parameters; }

    // The display the Dock shows on: the one it moved to while that is still there, else the main
    // display; none while the Dock is down.
    std::optional<DisplayId> displayId() const;
    Edge edge() const;
    // The bar in global top-left coordinates, centred along the edge, pushed out past the edge
    // while auto-hidden; none while the Dock is down.
    std::optional<Rect> barFrame() const;
    double barThickness() const;
    // False while the Dock is down and for a while after it launched again.
    bool barInTree() const;
    int moveCount() const { return m_moves; }

    // Control: puts the Dock on `display` at once, as a completed move would.
    void placeOn(DisplayId display);

private:
    struct Pending {
        Executor::TimerId timer = 0;
        DisplayId display = 0;
    };

    void dockChanged();
    void eventDelivered(const InputEvent& event);
    std::optional<DisplayId> pushedDisplay(const InputEvent& event) const;
    bool isFreeAt(const SimDisplay& display, double along) const;
    void summon(DisplayId display);
    void cancelPending();
    void syncInsets();

    Executor& m_clock;
    DisplayWorld& m_world;
    DockProcess& m_dock;
    DesktopChanges& m_changes;
    Parameters m_parameters;
    Lifetime m_lifetime;
    NotificationCenter::Subscription m_screenChanges;

    std::optional<ProcessId> m_seenPid;
    std::int32_t m_seenOrientation = 0;
    Instant m_barReadyAt{};
    std::optional<Executor::TimerId> m_barTimer;
    std::optional<Pending> m_pending;
    std::optional<DisplayId> m_pushDisplay;
    int m_pushCount = 0;
    int m_moves = 0;
};

} // namespace plenthorn::sim
