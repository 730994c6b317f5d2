#pragma once
// What the panel, the label's scenes and the two windows work with: made once by the entry (or a
// test), kept by reference. The windows hand each page and step only the part it reads.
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

} // namespace plenthorn
