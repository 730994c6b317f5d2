/*
 * Assembles a ViewServices from the platform's services and the application objects passed in, so
 * that views can hold one bundle of references.
 */
#include "views/view_services.h"

namespace plenthorn {

ViewServices viewServices(const Platform& platform, AppModel& model, Updater& updater,
                          Application& application, Wallpapers& wallpapers, DockContents& dockContents,
                          QIcon appIcon) {
    // The braced list fills the members in their declared order, so any reordering of the struct
    // must be matched here. The icon is moved in; every other member binds to an argument or to a
    // member of `platform`.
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

} // namespace plenthorn
