// The user's choices that move the Dock: the display that keeps it, its edge, size and auto-hide.
#include "app/app_model.h"

#include <cmath>

namespace plenthorn {

void AppModel::tholmDock(const QString& displayUUID) {
    m_log.info(QStringLiteral("Tholm requested for %1").arg(logText(displayUUID)));
    DisplaySetup* active = activeSetupInPlace();
    if (!active)
        return;
    const auto display = std::find_if(m_displays.begin(), m_displays.end(),
                                      [&](const DisplayInfo& d) { return d.uuid == displayUUID; });
    if (display == m_displays.end())
        return;
    if (active->targetDisplayUUID == displayUUID) {
        scheduleEnforce(Duration::zero());
        return;
    }
    if (m_isMoving)
        return;
    active->targetDisplayUUID = displayUUID;
    Q_EMIT setupsChanged();
    setLastMoveFailed(false);
    saveSetups();
    const auto edge = preferredEdge(*display);
    if (edge && *edge != m_dockStyle.edge)
        moveDockEdge(*edge);
    else
        reconcile(true, seconds(0.15));
}

void AppModel::setDockEdge(DockEdge edge) {
    if (edge == m_dockStyle.edge || !availableEdges().contains(edge) || m_isMoving)
        return;
    moveDockEdge(edge);
}

void AppModel::moveDockEdge(DockEdge edge) {
    const bool dockAutohide = m_services.dockSystem.currentStyle().autohide;
    // The end of the change gives the Dock back its own auto-hide (or the one chosen meanwhile),
    // which the model may not know yet when it was changed outside.
    if (!m_isMaskingWithAutohide && !dockIsAway())
        m_dockStyle.autohide = dockAutohide;
    m_dockStyle.edge = edge;
    Q_EMIT dockStyleChanged();
    saveDockStyleToActiveSetup();
    keepChoiceDuringRestart();
    cancelEnforcement();
    const auto target = guardedTarget();
    // A Dock that a restart hides is not visible, whatever the Dock reads while it is away.
    const bool wasVisible = !m_isMaskingWithAutohide && !dockAutohide;
    setMoving(true);
    spawn(m_services.platform.main,
          [this, weak = m_lifetime.weak(), edge, target, wasVisible]() -> Async<void> {
              if (weak.isAlive())
                  co_await moveDockEdgeTask(edge, target, wasVisible);
          });
}

// Runs to its end and restores what it changed; after each pause it stops if the model is gone.
Async<void> AppModel::moveDockEdgeTask(DockEdge edge, std::optional<DisplayInfo> target, bool wasVisible) {
    const WeakLifetime weak = m_lifetime.weak();
    if (wasVisible) {
        m_isMaskingWithAutohide = true;
        m_services.dockSystem.setAutohide(true);
        co_await sleepFor(seconds(0.45));
        if (!weak.isAlive())
            co_return;
    }
    m_services.dockSystem.setEdge(edge);
    keepChoiceDuringRestart(); // a Dock that is away never got it
    reconcile(false);
    co_await sleepFor(seconds(0.15));
    if (!weak.isAlive())
        co_return;
    bool succeeded = true;
    if (target && !dockIsAway()) {
        succeeded = co_await m_mover.move(*target, m_displays, edge, false);
        if (!weak.isAlive())
            co_return;
    }
    if (wasVisible && !restartHidesDock()) // else the restart's recovery shows it
        unmaskDock();
    setMoving(false);
    setLastMoveFailed(!succeeded);
    const auto found = locateDock(edge);
    setDockDisplayID(found ? std::optional<DisplayId>(found->id) : std::nullopt);
    scheduleEnforce(seconds(0.6));
}

void AppModel::setTileSize(double fraction) {
    const double points = std::round(fraction * 112 + 16);
    const double size = (points - 16) / 112;
    if (size == m_dockStyle.tileSize)
        return;
    m_dockStyle.tileSize = size;
    Q_EMIT dockStyleChanged();
    m_services.dockSystem.setTileSize(size);
    keepChoiceDuringRestart();
}

void AppModel::setAutohide(bool on) {
    if (on == m_dockStyle.autohide)
        return;
    // A Dock hidden for a transition stays hidden; the end of the transition applies the choice.
    if (!m_isMaskingWithAutohide)
        m_services.dockSystem.setAutohide(on);
    m_dockStyle.autohide = on;
    Q_EMIT dockStyleChanged();
    saveDockStyleToActiveSetup();
    keepChoiceDuringRestart();
}

} // namespace plenthorn
