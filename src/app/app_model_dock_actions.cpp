// The user's choices that move the Dock: the display that keeps it, its edge, size and auto-hide.
#include "app/app_model.h"
#include "platform/tile_size.h"

#include <cmath>

namespace plenthorn {

// An unknown display identity or a missing active setup ends this without any change. Choosing the
// display that is already the target only runs enforcement at once, for example to bring back a
// Dock that has strayed.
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
    // Everything past this point changes the active setup, so when takesPlacementChoices() is
    // false the setup stays as it was.
    if (!takesPlacementChoices())
        return;
    active->targetDisplayUUID = displayUUID;
    Q_EMIT setupsChanged();
    setLastMoveFailed(false);
    saveSetups();
    // The current edge may not be placeable on the new display. In that case the edge from
    // preferredEdge replaces it, and the edge change does the move; otherwise reconcile enforces
    // after 0.15 s.
    const auto edge = preferredEdge(*display);
    if (edge && *edge != m_dockStyle.edge)
        moveDockEdge(*edge);
    else
        reconcile(true, seconds(0.15));
}

void AppModel::setDockEdge(DockEdge edge) {
    if (edge == m_dockStyle.edge || !availableEdges().contains(edge) || !takesPlacementChoices())
        return;
    moveDockEdge(edge);
}

void AppModel::moveDockEdge(DockEdge edge) {
    m_keeper.changeEdge(edge);
}

void AppModel::setTileSize(double fraction) {
    const std::optional<double> points = roundedTilePoints(fraction);
    if (!points)
        return;
    // The size is stored as the offset from smallestTilePoints divided by tilePointRange. For
    // example, a rounded point size half the range above the smallest stores 0.5. The comparison
    // comes after rounding, so a fraction that rounds to the same points emits nothing.
    const double size = (*points - smallestTilePoints) / tilePointRange;
    if (size == m_dockStyle.tileSize)
        return;
    m_dockStyle.tileSize = size;
    Q_EMIT dockStyleChanged();
    m_keeper.chooseTileSize(size);
}

void AppModel::setAutohide(bool on) {
    if (on == m_dockStyle.autohide)
        return;
    m_dockStyle.autohide = on;
    Q_EMIT dockStyleChanged();
    m_keeper.chooseAutohide(on);
    // Auto-hide is copied into the active setup here. setTileSize does not call
    // saveDockStyleToActiveSetup.
    saveDockStyleToActiveSetup();
}

} // namespace plenthorn
