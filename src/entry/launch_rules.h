#pragma once
// Which window the application presents at launch, from the model's two flags read once: the
// welcome window while onboarding is pending, else the settings window when the model asks for it,
// else none (only the menu-bar item). Never both.
#include <QString>

#include <optional>

namespace plenthorn {

std::optional<QString> launchWindow(bool needsOnboarding, bool presentsSettingsOnLaunch);

} // namespace plenthorn
