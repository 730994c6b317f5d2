#pragma once
// Qt ends the process when its platform cannot start (no graphical session, or a display that cannot
// be opened). While a guard lives, that end prints one line that says so on stderr and exits with
// code 1; Qt's other messages meanwhile are held back and passed on when the guard goes, so a start
// that works shows them as before. Wrap the construction of the application object in one guard.
#include <QString>

namespace plenthorn {

class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

// The line for a start without a usable display, given the session's DISPLAY and WAYLAND_DISPLAY.
QString noDisplayMessage(const QString& x11Display, const QString& waylandDisplay);

} // namespace plenthorn
