/*
 * Maps each AppAppearance to the raw string stored in the settings and back, and builds the window
 * palette for an application appearance name. parseAppAppearance tries every value in
 * allAppAppearances through rawValue, so the two stay inverse while the raw strings differ.
 * appearancePalette hands back the system palette for none, and otherwise fixed dark or light
 * colours for all three colour groups, where only the Disabled group dims its text.
 */
#include "app/app_appearance.h"

namespace plenthorn {

QString rawValue(AppAppearance appearance) {
    switch (appearance) {
    case AppAppearance::system:
        return QStringLiteral("system");
    case AppAppearance::light:
        return QStringLiteral("light");
    case AppAppearance::dark:
        return QStringLiteral("dark");
    }
    // Reached only for a value outside the three cases; the empty string it gives matches no raw
    // value when parsed.
    return {};
}

std::optional<AppAppearance> parseAppAppearance(const QString& raw) {
    for (AppAppearance a : allAppAppearances)
        if (rawValue(a) == raw)
            return a;
    return std::nullopt;
}

QPalette appearancePalette(AppearanceName name, const QPalette& systemPalette) {
    if (name == AppearanceName::none)
        return systemPalette;
    // Every name other than darkAqua, aqua included, gets the light colours.
    const bool dark = name == AppearanceName::darkAqua;
    const QColor window = dark ? QColor(40, 40, 42) : QColor(236, 236, 236);
    const QColor base = dark ? QColor(30, 30, 32) : QColor(255, 255, 255);
    const QColor text = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
    QColor placeholder = text;
    // Placeholder text keeps 55% alpha in every group, Disabled included, while disabled text
    // drops to 35%.
    placeholder.setAlphaF(0.55f);
    QColor disabledText = text;
    disabledText.setAlphaF(0.35f);
    // The constructor derives every role from the window colour first; the loop then overrides the
    // roles it names.
    QPalette palette(window);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor shown = group == QPalette::Disabled ? disabledText : text;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::Text, shown);
        palette.setColor(group, QPalette::WindowText, shown);
        palette.setColor(group, QPalette::ButtonText, shown);
        palette.setColor(group, QPalette::PlaceholderText, placeholder);
        palette.setColor(group, QPalette::ToolTipBase, base);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Highlight, QColor(10, 132, 255));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

} // namespace plenthorn
