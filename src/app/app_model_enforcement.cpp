// Enforcement: the deferred, replaceable check that brings the Dock back to the target display,
// and the small operations the Dock actions share with it.
#include "app/app_model.h"

#include "engine/dock_locator.h"

#include <utility>

namespace plenthorn {

std::optional<DisplayInfo> AppModel::locateDock(DockEdge edge) {
    Accessibility& accessibility = m_services.platform.accessibility;
    if (const auto frame = dockFrame(accessibility, m_services.dockSystem))
        return displayContaining(*frame, m_displays);
    if (const auto match = displayByVisibleFrameInset(m_services.platform.screens, m_displays, edge))
        return match->display;
    return std::nullopt;
}

std::optional<DisplayInfo> AppModel::guardedTarget() const {
    if (!guardingApplies())
        return std::nullopt;
    auto target = targetDisplay();
    if (target->isMain || !canPlaceDock(*target, m_dockStyle.edge))
        return std::nullopt;
    return target;
}

void AppModel::saveDockStyleToActiveSetup() {
    DisplaySetup* active = activeSetupInPlace();
    if (!active)
        return;
    active->dock = m_dockStyle;
    Q_EMIT setupsChanged();
    saveSetups();
}

void AppModel::scheduleEnforce(Duration delay) {
    cancelEnforcement();
    m_enforceTask = spawn(m_services.platform.main, [this, weak = m_lifetime.weak(), delay]() -> Async<void> {
        if (const bool due = co_await sleepUnlessCancelled(delay, weak); !due)
            co_return;
        // A request that comes due while a move runs is served once the move is over.
        if (m_isMoving || m_mover.isMoving()) {
            m_enforcementHeld = true;
            co_return;
        }
        co_await enforce(false);
    });
}

// A Dock that is away cannot be found: a move would push the pointer for nothing and report a
// Dock that was never elsewhere as moved. Its relaunch handling enforces once it is back.
bool AppModel::dockIsAway() {
    return m_restartUnderway || !m_services.dockSystem.dockApplication();
}

void AppModel::cancelEnforcement() {
    m_enforceTask.cancel();
    m_enforcementHeld = false;
}

void AppModel::serveHeldEnforcement() {
    if (std::exchange(m_enforcementHeld, false))
        scheduleEnforce(Duration::zero());
}

// The move runs as a task of its own: cancelling the enforcement that waits for it (a new request,
// the switch turned off, a relaunch) would cut every pause of the move short.
Async<bool> AppModel::moveDock(DisplayInfo target, DockEdge edge, bool force) {
    auto start = [this, target, edge, force](auto done) {
        spawn(m_services.platform.main, [this, target, edge, force, done]() mutable -> Async<void> {
            const bool moved = co_await m_mover.move(target, m_displays, edge, force);
            done(moved);
        });
    };
    const bool moved = co_await awaitCallback<bool>(std::move(start));
    co_return moved;
}

Async<void> AppModel::enforce(bool force) {
    if (m_isMoving || m_mover.isMoving() || (!force && (m_isMaskingWithAutohide || dockIsAway())))
        co_return;
    const DockEdge edge = m_dockStyle.edge;
    std::optional<DisplayInfo> dockDisplay;
    if (force) {
        for (const auto& display : m_displays)
            if (display.isMain) {
                dockDisplay = display;
                break;
            }
    } else {
        dockDisplay = locateDock(edge);
    }
    setDockDisplayID(dockDisplay ? std::optional<DisplayId>(dockDisplay->id) : std::nullopt);
    const auto target = targetDisplay();
    const bool elsewhere = !dockDisplay || (target && dockDisplay->id != target->id);
    if (guardingApplies() && canPlaceDock(*target, m_dockStyle.edge) && elsewhere) {
        const WeakLifetime weak = m_lifetime.weak();
        setMoving(true);
        ++m_movesStarted;
        const bool moved = co_await moveDock(*target, edge, force);
        if (!weak.isAlive())
            co_return;
        setMoving(false);
        setLastMoveFailed(!moved);
        const auto found = locateDock(edge);
        setDockDisplayID(found ? std::optional<DisplayId>(found->id) : std::nullopt);
        serveHeldEnforcement();
        co_return;
    }
    const std::optional<DisplayId> targetID = target ? std::optional<DisplayId>(target->id) : std::nullopt;
    if (m_dockDisplayID == targetID)
        setLastMoveFailed(false);
}

} // namespace plenthorn
