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
    return {};
}

std::optional<AppAppearance> parseAppAppearance(const QString& raw) {
    for (AppAppearance a : allAppAppearances)
        if (rawValue(a) == raw)
            return a;
    return std::nullopt;
}

} // namespace plenthorn
