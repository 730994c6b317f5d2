#pragma once
// Fire-and-forget actions that send the user to the system: the settings panes where the pointer
// permission is granted and separate Spaces turned on, and the system's own permission prompt.
#include "app/app_model.h"
#include "platform/accessibility.h"
#include "platform/url_opener.h"

namespace plenthorn {

inline const QString accessibilityPaneURL =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
inline const QString desktopAndDockPaneURL =
    QStringLiteral("x-apple.systempreferences:com.apple.Desktop-Settings.extension");

void openAccessibilityPane(UrlOpener& urls);
void openDesktopAndDockPane(UrlOpener& urls);

// Shows the system's permission prompt and has the model poll the permission every second, so that
// a grant is noticed within about a second. Each call asks again.
void grantAccess(Accessibility& accessibility, AppModel& model);

} // namespace plenthorn
