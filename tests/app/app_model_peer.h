#pragma once
// The one door to the model's own bookkeeping, for what the simulated desktop does not show: the
// guard's plan, the temporary auto-hide, the permission timer, the Dock's process id, a pending
// enforcement, and the steps the model otherwise only runs on its own.
#include "app/app_model.h"

namespace plenthorn {

class AppModelPeer {
public:
    explicit AppModelPeer(AppModel& model) : m_model(model) {}

    GuardPlan guardPlan() const { return m_model.m_edgeGuard.plan(); }
    bool isMaskingWithAutohide() const { return m_model.m_isMaskingWithAutohide; }
    std::optional<Duration> permissionTimerInterval() const {
        if (!m_model.m_permissionTimer.isValid())
            return std::nullopt;
        return m_model.m_permissionTimer.interval();
    }
    ScreenCornerSet hotCorners() const { return m_model.m_hotCorners; }
    std::optional<std::int32_t> dockPID() const { return m_model.m_dockPID; }
    // An enforcement has been asked for and has not run yet.
    bool enforcementPending() const {
        const TaskHandle& task = m_model.m_enforceTask;
        return task && !task.isDone() && !task.isCancelled();
    }
    bool moverIsMoving() const { return m_model.m_mover.isMoving(); }
    bool canPlaceDock(const DisplayInfo& display, std::optional<DockEdge> edge = std::nullopt) const {
        return m_model.canPlaceDock(display, edge);
    }
    std::optional<DockEdge> preferredEdge(const DisplayInfo& display) const {
        return m_model.preferredEdge(display);
    }

    void refreshDisplays() { m_model.refreshDisplays(); }
    Async<void> enforce(bool force) { return m_model.enforce(force); }

private:
    AppModel& m_model;
};

} // namespace plenthorn
