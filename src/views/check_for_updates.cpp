/*
 * Brings the application forward and, if the updater has a controller, asks that controller to
 * check for updates.
 */
#include "views/check_for_updates.h"

namespace plenthorn {

void checkForUpdates(Application& application, Updater& updater) {
    application.activate();
    if (UpdaterController* controller = updater.controller())
        controller->checkForUpdates();
}

} // namespace plenthorn
