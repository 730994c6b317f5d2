/*
 * Forwards the windows' update check and permission request to the application, the updater and
 * the shared grant routine.
 */
#include "windows/window_context.h"

#include "app/system_actions.h"

namespace plenthorn {

void checkForUpdates(WindowContext& context) {
    context.application.activate();
    if (UpdaterController* controller = context.updater.controller())
        controller->checkForUpdates();
}

void grantAccess(WindowContext& context) {
    grantAccess(context.platform.accessibility, context.model);
}

} // namespace plenthorn
