/*
 * Onboarding is checked first, so with both flags true only the welcome identifier is returned.
 */
#include "entry/launch_rules.h"

#include "app/window_requests.h"

namespace plenthorn {

std::optional<QString> launchWindow(bool needsOnboarding, bool presentsSettingsOnLaunch) {
    if (needsOnboarding)
        return windowID::welcome;
    if (presentsSettingsOnLaunch)
        return windowID::settings;
    return std::nullopt;
}

} // namespace plenthorn
