#pragma once
// Small stateless wrappers around platform services: the application's version strings, opening a
// URL given as text, the login item, and the name of the privacy pane that grants pointer access.
// Main thread.
#include "platform/bundle_info.h"
#include "platform/login_item.h"
#include "platform/system_info.h"
#include "platform/url_opener.h"

#include <QString>

#include <optional>

namespace plenthorn {

namespace Bundle {
// The short version string; "1.0" when missing or not a string.
QString appVersion(const BundleInfo& bundle);
// The build number; "1" when missing or not a string.
QString buildNumber(const BundleInfo& bundle);
} // namespace Bundle

// Opens `text` as a URL; text that does not form a URL is ignored, and so is the outcome.
void openURLString(UrlOpener& opener, const QString& text);

// Registers or unregisters the login item; the service's error goes back to the caller untouched.
[[nodiscard]] std::optional<LoginItemError> setLoginItemRegistered(LoginItemService& loginItem,
                                                                   bool registered);

// The localized name of the privacy pane in which the user grants pointer access.
QString privacyPaneName(const SystemInfo& system);

} // namespace plenthorn
