/*
 * Maps each of the four settings pages to its string id, its translated title and its sidebar
 * symbol and tint, each through a switch over the pages.
 */
#include "windows/settings_page.h"

#include "ui/system_colours.h"

#include <QCoreApplication>

namespace plenthorn {

QString rawValue(SettingsPage page) {
    switch (page) {
    case SettingsPage::dock:
        return QStringLiteral("dock");
    case SettingsPage::setups:
        return QStringLiteral("setups");
    case SettingsPage::general:
        return QStringLiteral("general");
    case SettingsPage::about:
        return QStringLiteral("about");
    }
    // Reached only for a value that is none of the four enumerators.
    return {};
}

std::optional<SettingsPage> parseSettingsPage(const QString& raw) {
    // Matching is exact and case-sensitive and goes through rawValue, so each id needs writing
    // only once, in rawValue.
    for (SettingsPage page : allSettingsPages)
        if (rawValue(page) == raw)
            return page;
    return std::nullopt;
}

QString title(SettingsPage page) {
    switch (page) {
    case SettingsPage::dock:
        // The "SettingsPage" context groups these titles for translators.
        return QCoreApplication::translate("SettingsPage", "Dock");
    case SettingsPage::setups:
        return QCoreApplication::translate("SettingsPage", "Setups");
    case SettingsPage::general:
        return QCoreApplication::translate("SettingsPage", "General");
    case SettingsPage::about:
        return QCoreApplication::translate("SettingsPage", "About");
    }
    return {};
}

// The system's standard blue, indigo, gray and teal.
SidebarSymbol icon(SettingsPage page) {
    switch (page) {
    case SettingsPage::dock:
        return {Symbol::dockRectangle, systemColour::blue()};
    case SettingsPage::setups:
        return {Symbol::rectangleStackFill, systemColour::indigo()};
    case SettingsPage::general:
        return {Symbol::gearshapeFill, systemColour::gray()};
    case SettingsPage::about:
        return {Symbol::info, systemColour::teal()};
    }
    return {};
}

} // namespace plenthorn
