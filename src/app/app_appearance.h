#pragma once
// The theme of the application's windows, stored by its raw value under "Appearance", and the palette
// that each appearance gives them.
#include "platform/application.h"

#include <QPalette>
#include <QString>

#include <array>
#include <optional>

namespace plenthorn {

enum class AppAppearance { system, light, dark };

inline constexpr std::array<AppAppearance, 3> allAppAppearances{AppAppearance::system, AppAppearance::light,
                                                                AppAppearance::dark};

// "system", "light", "dark".
QString rawValue(AppAppearance appearance);
// None for any other string.
std::optional<AppAppearance> parseAppAppearance(const QString& raw);

// The palette of an appearance; `systemPalette` for none. Text, placeholder (secondary text) and
// highlight are set for every colour group, so nothing keeps the other theme's shades.
QPalette appearancePalette(AppearanceName name, const QPalette& systemPalette);

} // namespace plenthorn
