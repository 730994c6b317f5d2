#include "windows/window_context.h"

namespace plenthorn {

void checkForUpdates(WindowContext& context) {
    context.application.activate();
    if (UpdaterController* controller = context.updater.controller())
        controller->checkForUpdates();
}

void grantAccess(WindowContext& context) {
    context.platform.accessibility.requestTrust();
    context.model.startPermissionTimer(seconds(1));
}

} // namespace plenthorn
