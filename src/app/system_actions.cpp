/*
 * Opens the two system settings panes through the URL helper, and pairs the permission prompt with
 * the model's one-second permission poll.
 */
#include "app/system_actions.h"

#include "app/system_helpers.h"

namespace plenthorn {

void openAccessibilityPane(UrlOpener& urls) {
    openURLString(urls, accessibilityPaneURL);
}

void openDesktopAndDockPane(UrlOpener& urls) {
    openURLString(urls, desktopAndDockPaneURL);
}

void grantAccess(Accessibility& accessibility, AppModel& model) {
    accessibility.requestTrust();
    model.startPermissionTimer(std::chrono::seconds(1));
}

} // namespace plenthorn
