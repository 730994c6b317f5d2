// The Dock's process: the user's restart, the temporary auto-hide that hides the Dock while it
// comes back, and the recovery after any relaunch of the Dock (a new process id).
#include "app/app_model.h"

#include "engine/dock_locator.h"

#include <utility>

namespace plenthorn {

// Without a guarded target, the Dock restarts with false passed and nothing is masked. With a
// target and the user's auto-hide off, true is passed, and a 10 s wait ends the temporary hiding.
void AppModel::restartDock() {
    const auto target = guardedTarget();
    if (!target) {
        if (m_services.dockSystem.forceRestartDock(false))
            m_restartUnderway = true;
        else
            m_log.error(QStringLiteral("Dock restart failed"));
        return;
    }
    // The argument is the inverse of the user's auto-hide. A Dock that already hides needs no
    // temporary hiding, so no timeout is armed and no flag is set.
    const bool userAutohide = m_dockStyle.autohide;
    if (!m_services.dockSystem.forceRestartDock(!userAutohide)) {
        m_log.error(QStringLiteral("Dock restart failed"));
        return;
    }
    m_restartUnderway = true;
    if (userAutohide)
        return;
    m_isMaskingWithAutohide = true;
    // Cancelling first means a second restart starts the full 10 s again.
    m_autohideMaskTimeout.cancel();
    m_autohideMaskTimeout =
        spawn(m_services.platform.main, [this, weak = m_lifetime.weak()]() -> Async<void> {
            if (const bool due = co_await sleepUnlessCancelled(seconds(10.0), weak); !due)
                co_return;
            endAutohideMask();
        });
}

void AppModel::endAutohideMask() {
    // The handle is dropped along with the cancellation, so restartHidesDock reads false
    // afterwards, whether the wait expired or recovery ended it.
    m_autohideMaskTimeout.cancel();
    m_autohideMaskTimeout = TaskHandle();
    if (!m_isMaskingWithAutohide)
        return;
    unmaskDock();
}

void AppModel::unmaskDock() {
    DockSystem& dock = m_services.dockSystem;
    dock.setAutohide(m_dockStyle.autohide);
    if (!dock.dockApplication()) // it would come back with the temporary one
        dock.presetAutohide(m_dockStyle.autohide);
    m_isMaskingWithAutohide = false;
}

bool AppModel::restartHidesDock() const {
    // This is true only while the 10 s wait is pending, not after it ended or was cancelled.
    return m_autohideMaskTimeout && !m_autohideMaskTimeout.isDone() && !m_autohideMaskTimeout.isCancelled();
}

void AppModel::keepChoiceDuringRestart() {
    // Outside a restart, nothing is recorded, and adoptRelaunchedDockStyle later just reads the
    // Dock.
    if (m_restartUnderway)
        m_styleChosenDuringRestart = m_dockStyle;
}

// The flag is cleared and hot corners are read again. Without a recorded choice, the Dock's style
// is adopted and false is returned. With one, the Dock gets the choice, forced to auto-hide while
// masking, and the model keeps the unforced choice. true tells the caller to enforce again.
bool AppModel::adoptRelaunchedDockStyle() {
    m_restartUnderway = false;
    m_hotCorners = m_services.dockSystem.hotCorners();
    const auto chosen = std::exchange(m_styleChosenDuringRestart, std::nullopt);
    if (!chosen) {
        setDockStyle(currentStyleKeepingUserAutohide());
        return false;
    }
    DockStyle onDock = *chosen;
    if (m_isMaskingWithAutohide)
        onDock.autohide = true; // hidden until the temporary auto-hide ends
    m_services.dockSystem.apply(onDock);
    setDockStyle(*chosen);
    return true;
}

void AppModel::observeRunningApplications() {
    // The change may arrive on any thread: only hand it to the main executor.
    Executor& main = m_services.platform.main;
    // The weak lifetime makes a notification that arrives after the model is gone do nothing.
    m_runningAppsObservation =
        m_services.platform.runningApplications.observeChanges([&main, weak = m_lifetime.weak(), this] {
            main.postFromAnyThread([weak, this] {
                if (weak.isAlive())
                    checkDockRelaunch();
            });
        });
}

void AppModel::checkDockRelaunch() {
    const auto dock = m_services.dockSystem.dockApplication();
    if (!dock)
        return;
    const std::int32_t pid = dock->processIdentifier;
    // The new pid is stored before the task starts, so a later notification for the same process
    // spawns nothing.
    if (m_dockPID == pid)
        return;
    m_dockPID = pid;
    m_restartUnderway = true;
    m_log.info(QStringLiteral("Dock relaunched"));
    spawn(m_services.platform.main, [this, weak = m_lifetime.weak(), pid]() -> Async<void> {
        if (weak.isAlive())
            co_await relaunchTask(pid);
    });
}

// A masked Dock is recovered at once. Otherwise the wait is 1.5 s, and a newer relaunch that
// changed the pid meanwhile ends this one.
Async<void> AppModel::relaunchTask(std::int32_t pid) {
    if (m_isMaskingWithAutohide) {
        co_await recoverAfterDockRelaunch(pid);
        co_return;
    }
    if (const bool due = co_await sleepUnlessCancelled(seconds(1.5), m_lifetime.weak()); !due)
        co_return;
    if (m_dockPID != pid)
        co_return;
    adoptRelaunchedDockStyle();
    reconcile(true, seconds(0.3));
}

Async<void> AppModel::recoverAfterDockRelaunch(std::int32_t pid) {
    const WeakLifetime weak = m_lifetime.weak();
    Executor& main = m_services.platform.main;
    // A single 5 s deadline bounds both 0.05 s polling waits and the retry loop below.
    const Instant deadline = main.now() + seconds(5.0);
    auto waitStep = [&]() { return sleepUnlessCancelled(seconds(0.05), weak); };
    Accessibility& accessibility = m_services.platform.accessibility;
    while (!dockListElement(accessibility, m_services.dockSystem) && main.now() < deadline)
        if (const bool alive = co_await waitStep(); !alive)
            co_return;
    if (m_dockPID != pid)
        co_return;
    const bool appliedChoice = adoptRelaunchedDockStyle();
    // Reconciling without enforcing, then cancelling, leaves the loop below as the only thing that
    // moves the Dock.
    reconcile(false);
    cancelEnforcement();
    while ((m_isMoving || m_mover.isMoving()) && main.now() < deadline)
        if (const bool alive = co_await waitStep(); !alive)
            co_return;
    setLastMoveFailed(false);
    // An enforcement that starts no move would repeat without end: stop repeating then.
    for (;;) {
        const int movesBefore = m_movesStarted;
        co_await enforce(true);
        if (!weak.isAlive())
            co_return;
        // Another pass runs only while the last move failed, the pid is unchanged, time remains
        // and this pass started a move. A pass that moved and failed with 2 s left repeats; one
        // that started no move ends the loop.
        if (!(m_lastMoveFailed && m_dockPID == pid && main.now() < deadline) || m_movesStarted == movesBefore)
            break;
    }
    // A newer relaunch now owns the temporary hiding, so the mask is left for it to end.
    if (m_dockPID != pid)
        co_return;
    endAutohideMask();
    // As after an edge change: a Dock that only looked placed while hidden is placed once shown.
    if (appliedChoice)
        scheduleEnforce(seconds(0.6));
}

} // namespace plenthorn
