/*
 * Builds the views' shared set of references from the platform and the application objects, and
 * forwards two user actions to the same-named functions that take the underlying services.
 */
#include "menubar/view_services.h"

#include "app/system_actions.h"
#include "menubar/update_banner.h"

namespace plenthorn {

ViewServices viewServices(const Platform& platform, AppModel& model, Updater& updater,
                          Application& application, Wallpapers& wallpapers, DockContents& dockContents,
                          QIcon appIcon) {
    // Members are bound by position, so this list must follow the struct's member order; the icon
    // is moved because it is the only member held by value.
    return ViewServices{model,
                        updater,
                        application,
                        wallpapers,
                        dockContents,
                        platform.main,
                        platform.log,
                        platform.notifications,
                        platform.accessibility,
                        platform.system,
                        platform.urls,
                        platform.bundle,
                        platform.wallClock,
                        platform.reduceMotion,
                        std::move(appIcon)};
}

void checkForUpdates(ViewServices& services) {
    checkForUpdates(services.application, services.updater);
}

void grantAccess(ViewServices& services) {
    grantAccess(services.accessibility, services.model);
}

} // namespace plenthorn
