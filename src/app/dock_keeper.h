#pragma once
// Keeps the Dock where the user wants it: enforcement (the deferred check that brings the Dock back
// to the target display), the edge change, the Dock restart with its temporary auto-hide, and the
// handling of a Dock that quit or was launched again. Its state is one value of DockKeeperState;
// the model owns one keeper and hands it every Dock transition. Main thread only.
//
// What a state allows:
// - only `idle` runs an unforced enforcement, reads the Dock's style into the model, and starts an
//   edge change;
// - in the moving states (`moving`, `changingEdge`, `hidingForEdge`, `forcing`) the display refresh
//   waits, and an enforcement that comes due waits for the move's end; only `forcing` takes a new
//   target or edge, which the recovery's end carries out;
// - in the away states (`dockAway`, `masking`, `recovering`, `forcing`) the Dock's own style is not
//   read (a Dock that is down reads as empty): a style chosen or restored meanwhile is kept and
//   given to the Dock when it is handled, or preset in its preferences at quit.
//
// Transitions:
//   idle -> moving                       an enforcement finds the Dock off the target   -> idle
//   idle -> changingEdge                 an edge change of an auto-hidden Dock           -> idle
//   idle -> hidingForEdge                an edge change of a visible Dock (hidden first) -> idle
//   any  -> masking                      "Restart Dock" of a kept Dock whose user auto-hide is off,
//                                        or the Dock quits while it is hidden for a transition
//   any  -> dockAway                     any other restart, or the Dock quits
//   masking, recovering, forcing, hidingForEdge -> recovering   a new Dock process is seen
//   other states -> dockAway             a new Dock process is seen
//   masking -> dockAway                  the temporary auto-hide ends after 10 s without a Dock
//   recovering <-> forcing               the recovery forces the Dock onto the target
//   recovering -> idle                   the recovery ends; the temporary auto-hide ends
//   dockAway -> idle                     1.5 s after the newest Dock process was seen
//   any  -> stopped                      the application quits
// A transition into another activity supersedes the running one: its task stops at its next step
// and leaves the Dock to the new state.
#include "engine/display_info.h"
#include "engine/dock_mover.h"
#include "engine/dock_style.h"
#include "platform/lifetime.h"
#include "platform/platform.h"
#include "platform/running_applications.h"
#include "platform/task.h"

#include <cstdint>
#include <optional>

namespace plenthorn {

class AppModel;
struct AppModelServices;

enum class DockKeeperState {
    idle,          // the Dock is up and handled
    moving,        // an enforcement move runs
    changingEdge,  // an edge change of an auto-hidden Dock: edge set, then moved
    hidingForEdge, // an edge change behind the temporary auto-hide: hidden, edge set, moved, shown
    dockAway,      // the Dock is down, or back and not handled yet; not hidden by us
    masking,       // a restart hides the Dock with the temporary auto-hide until it is back
    recovering,    // the relaunched Dock is waited for, still hidden
    forcing,       // the recovery's forced move runs, the Dock still hidden
    stopped,       // the application quit
};

class DockKeeper {
public:
    DockKeeper(AppModel& model, const AppModelServices& services);
    DockKeeper(const DockKeeper&) = delete;
    DockKeeper& operator=(const DockKeeper&) = delete;

    DockKeeperState state() const { return m_state; }
    // A move or an edge change runs (the status shows "moving").
    bool isMoving() const;
    // A new target display or edge is taken now (the forced move of a recovery leaves it to the
    // recovery's end), rather than dropped while a move runs.
    bool takesPlacementChoices() const { return !isMoving() || m_state == DockKeeperState::forcing; }
    // The Dock's auto-hide is ours, not the user's, for the moment.
    bool hidesDock() const;
    // The Dock's style cannot be read now: it is down or not handled yet.
    bool isDockAway() const;
    // The Dock process last seen.
    std::optional<std::int32_t> dockPID() const { return m_dockPID; }
    // An enforcement has been asked for and has not run yet.
    bool enforcementPending() const;

    // Takes the Dock process as it is now: a Dock that is not running is away.
    void start();
    // From here on, a Dock that quits or is launched again is handled.
    void followDockProcess();
    // Gives the Dock the user's style (in its preferences when it is down) if a transition had
    // changed it, and stops every transition.
    void stop();

    void scheduleEnforce(Duration delay);
    // Withdraws the pending enforcement, also one waiting for a move's end.
    void cancelEnforcement();
    void changeEdge(DockEdge edge);
    void chooseTileSize(double size);
    void chooseAutohide(bool on);
    void restartDock();

    // The style a display refresh resolves with: the Dock's, or the model's while it is away.
    DockStyle styleForRefresh();
    // A setup's remembered style: given to the Dock now, or kept for it while it is away.
    void restoreStyle(const DockStyle& style);
    // The Dock's style as the model holds it (the user's auto-hide while we hide the Dock); none
    // while it may not be read.
    std::optional<DockStyle> readableStyle();

    // The Dock's display, from its frame (a hidden Dock's is the display at whose edge it hides),
    // else from the usable areas.
    std::optional<DisplayInfo> locateDock(DockEdge edge);
    // The display a Dock transition must bring the Dock back to, if any.
    std::optional<DisplayInfo> guardedTarget() const;

private:
    friend class AppModelPeer; // tests only

    Async<void> enforce(bool force);
    Async<bool> moveDock(DisplayInfo target, DockEdge edge, bool force);
    // Whether a move's Dock is on `target`, told only once it is seen: a failed move is looked at
    // again until the Dock shows (a relaunched Dock's bar comes late). None when the Dock is gone or
    // the move's activity was superseded: neither is a failure of the move.
    Async<std::optional<bool>> arrived(bool moved, DisplayId target, DockEdge edge, std::uint64_t run);
    Async<void> changeEdgeTask(DockEdge edge, std::optional<DisplayInfo> target, bool hide,
                               std::uint64_t run);
    Async<void> settleAfterRelaunch(std::int32_t pid, std::uint64_t run);
    Async<void> recoverAfterRelaunch(std::uint64_t run);
    Async<bool> waitStep(std::uint64_t run);
    void checkDockProcess();
    void dockQuit();
    void dockRelaunched(std::int32_t pid);
    // Enters `state` as a new activity: a running task of the one before stops at its next step.
    std::uint64_t begin(DockKeeperState state);
    // Within one activity (recovering and its forced move).
    void setState(DockKeeperState state);
    void startMaskTimeout();
    // The Dock's auto-hide back to the user's (in its preferences too when it is down).
    void unmask();
    // The relaunched Dock takes the style kept for it, else the model takes the Dock's; true for
    // the first.
    bool takeStyleOnReturn(bool hidden);
    enum class Field { edge, tileSize, autohide };
    // The model's value of `field` is kept for the Dock while it is away.
    void keepChoiceIfAway(Field field);
    bool superseded(std::uint64_t run) const { return run != m_run; }
    DockStyle dockStyleKeepingUserAutohide();

    AppModel& m_model;
    DockSystem& m_dockSystem;
    Accessibility& m_accessibility;
    Screens& m_screens;
    Executor& m_main;
    Logger m_log;
    DockMover m_mover;
    Lifetime m_lifetime;

    DockKeeperState m_state = DockKeeperState::idle;
    std::uint64_t m_run = 0;
    std::optional<std::int32_t> m_dockPID;
    // Chosen or restored while the Dock could not take it, field by field: given to it when it is
    // handled, over what it came back with.
    struct KeptStyle {
        std::optional<DockEdge> edge;
        std::optional<double> tileSize;
        std::optional<bool> autohide;

        bool any() const { return edge || tileSize || autohide; }
        DockStyle over(DockStyle style) const;
    };
    KeptStyle m_kept;
    TaskHandle m_enforceTask;
    TaskHandle m_maskTimeout;
    std::optional<RunningApplications::Subscription> m_runningApps;
    int m_movesStarted = 0;
};

} // namespace plenthorn
