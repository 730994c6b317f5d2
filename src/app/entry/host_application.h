#pragma once
// The running application object on this desktop: activation raises the visible windows, the
// appearance is a light or dark palette (none restores the style's own), and terminating quits
// the event loop after the current work, so the termination handlers (aboutToQuit) run first.
#include "platform/application.h"

#include <QPalette>

namespace plenthorn {

class HostApplication final : public Application {
public:
    HostApplication();
    void activate() override;
    void setAppearance(AppearanceName name) override;
    void terminate() override;

private:
    QPalette m_systemPalette;
};

// The palette of an appearance; the system's palette for none.
QPalette paletteFor(AppearanceName name, const QPalette& systemPalette);

} // namespace plenthorn
