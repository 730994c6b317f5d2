// The model's side of keeping the Dock: its requests go to the Dock keeper, and the Dock's style
// is copied into the active setup.
#include "app/app_model.h"

namespace plenthorn {

void AppModel::saveDockStyleToActiveSetup() {
    DisplaySetup* active = activeSetupInPlace();
    if (!active)
        return;
    active->dock = m_dockStyle;
    Q_EMIT setupsChanged();
    saveSetups();
}

void AppModel::scheduleEnforce(Duration delay) {
    m_keeper.scheduleEnforce(delay);
}

void AppModel::restartDock() {
    m_keeper.restartDock();
}

} // namespace plenthorn
