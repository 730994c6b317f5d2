#pragma once
// The identifiers of the application's windows and the notifications that ask for them (posted on
// the notification center without an object; the menu-bar label opens the window).
#include <QString>

namespace plenthorn {

namespace windowID {
inline const QString settings = QStringLiteral("settings");
inline const QString welcome = QStringLiteral("welcome");
} // namespace windowID

namespace notifications {
inline const QString openSettingsRequested = QStringLiteral("app.plenthorn.openSettingsRequested");
inline const QString openOnboardingRequested = QStringLiteral("app.plenthorn.openOnboardingRequested");
} // namespace notifications

} // namespace plenthorn
