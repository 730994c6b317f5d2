#pragma once
// The update check the user asks for, from the panel or the settings window.
#include "app/updater.h"
#include "platform/application.h"

namespace plenthorn {

// Brings the application forward, then starts a check the user asked for; without a controller
// nothing more happens.
void checkForUpdates(Application& application, Updater& updater);

} // namespace plenthorn
