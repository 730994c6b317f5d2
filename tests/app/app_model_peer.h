#pragma once
// The one door to the model's own bookkeeping, for what neither the simulated desktop nor the Dock
// keeper's state shows: the guard's plan, the permission timer, the hot corners, a running move,
// and the steps the model otherwise only runs on its own.
#include "app/app_model.h"

namespace plenthorn {

class AppModelPeer {
public:
    explicit AppModelPeer(AppModel& model) : m_model(model) {}

    GuardPlan guardPlan() const { return m_model.m_edgeGuard.plan(); }
    bool isMaskingWithAutohide() const { return m_model.dockKeeper().hidesDock(); }
    std::optional<Duration> permissionTimerInterval() const {
        if (!m_model.m_permissionTimer.isValid())
            return std::nullopt;
        return m_model.m_permissionTimer.interval();
    }
    ScreenCornerSet hotCorners() const { return m_model.m_hotCorners; }
    std::optional<std::int32_t> dockPID() const { return m_model.dockKeeper().dockPID(); }
    bool enforcementPending() const { return m_model.dockKeeper().enforcementPending(); }
    bool moverIsMoving() const { return m_model.m_keeper.m_mover.isMoving(); }
    bool canPlaceDock(const DisplayInfo& display, std::optional<DockEdge> edge = std::nullopt) const {
        return m_model.canPlaceDock(display, edge);
    }
    std::optional<DockEdge> preferredEdge(const DisplayInfo& display) const {
        return m_model.preferredEdge(display);
    }

    void refreshDisplays() { m_model.refreshDisplays(); }
    Async<void> enforce(bool force) { return m_model.m_keeper.enforce(force); }

private:
    AppModel& m_model;
};

} // namespace plenthorn
