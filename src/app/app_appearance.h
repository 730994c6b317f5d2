#pragma once
// The theme of the application's windows, stored by its raw value under "Appearance".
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

} // namespace plenthorn
