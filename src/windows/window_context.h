#pragma once
// What the settings and welcome windows work with. The entry creates each of these once (the model,
// the updater, the wallpapers, …) and passes them in; the windows keep references only.
#include "app/app_model.h"
#include "app/updater.h"
#include "platform/application.h"
#include "platform/platform.h"

#include <QIcon>

#include <functional>

namespace plenthorn {

class DockContents;

struct WindowContext {
    AppModel& model;
    Updater& updater;
    Application& application;
    Platform platform;
    Wallpapers& wallpapers;
    // The application's icon.
    QIcon appIcon;
    // Open the system settings panes where the user grants the permission and turns on separate Spaces.
    std::function<void()> openAccessibilityPane;
    std::function<void()> openDesktopAndDockPane;
    // The Dock's items shared with the panel, for the arrangement's Dock preview; the settings window
    // reloads them when shown. May be null: the Dock then draws without items.
    DockContents* dockContents = nullptr;
};

// The self-update check the user asks for: brings the application to the front, then asks the
// framework to check when the updater runs.
void checkForUpdates(WindowContext& context);
// Shows the system's permission prompt and polls the permission every second until it is granted.
void grantAccess(WindowContext& context);

} // namespace plenthorn
