/*
 * Picks out of the views' services the parts each settings page takes, one function per page, for
 * the settings window to hand over when it builds the pages.
 */
#include "windows/page_services.h"

namespace plenthorn {

// The braces fill DockPage::Services by position, so this order must follow the order that type
// takes its parts in.
DockPage::Services dockPageServices(const ViewServices& s) {
    return {s.model,         s.main,          s.dockContents, s.wallpapers, s.reduceMotion,
            s.notifications, s.accessibility, s.system,       s.urls};
}

SetupsPage::Services setupsPageServices(const ViewServices& s) {
    return {s.model, s.main, s.wallClock, s.dockContents, s.wallpapers};
}

GeneralPage::Services generalPageServices(const ViewServices& s) {
    return {s.model, s.updater,       s.application, s.bundle, s.wallClock,
            s.main,  s.accessibility, s.system,      s.urls};
}

} // namespace plenthorn
