#pragma once
// What the panel, the label's scenes and the windows work with: made once by the entry (or a test),
// kept by reference. Only the platform services the views read are in it.
#include "app/app_model.h"
#include "app/updater.h"
#include "engine/wallpapers.h"
#include "platform/platform.h"

#include <QIcon>

namespace plenthorn {

class DockContents;

struct ViewServices {
    AppModel& model;
    Updater& updater;
    Application& application;
    Wallpapers& wallpapers;
    // The Dock's items, drawn in the Dock previews; the panel and the settings window reload them when shown.
    DockContents& dockContents;
    Executor& main;
    LogSink& log;
    NotificationCenter& notifications;
    Accessibility& accessibility;
    SystemInfo& system;
    UrlOpener& urls;
    BundleInfo& bundle;
    WallClock& wallClock;
    // Followed live by the motions tied to it (the logo's swing).
    ReduceMotionSetting& reduceMotion;
    // The application's icon.
    QIcon appIcon;
};

ViewServices viewServices(const Platform& platform, AppModel& model, Updater& updater,
                          Application& application, Wallpapers& wallpapers, DockContents& dockContents,
                          QIcon appIcon = {});

// The self-update check the user asks for: brings the application to the front, then asks the
// framework to check when the updater runs.
void checkForUpdates(ViewServices& services);
// Shows the system's permission prompt and polls the permission every second until it is granted.
void grantAccess(ViewServices& services);

} // namespace plenthorn
