#pragma once
// The pages of the settings window, in sidebar order, with their titles and sidebar symbols.
#include "ui/system_symbol.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace plenthorn {

enum class SettingsPage { dock, setups, general, about };

inline constexpr std::array<SettingsPage, 4> allSettingsPages{SettingsPage::dock, SettingsPage::setups,
                                                              SettingsPage::general, SettingsPage::about};

// "dock", "setups", "general", "about"; also the page's id.
QString rawValue(SettingsPage page);
// None for any other string.
std::optional<SettingsPage> parseSettingsPage(const QString& raw);
QString title(SettingsPage page);

struct SidebarSymbol {
    Symbol symbol;
    QColor tint;
};
SidebarSymbol icon(SettingsPage page);

} // namespace plenthorn
