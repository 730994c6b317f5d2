#pragma once
// A started model on the simulated desktop, an updater, and the services the windows are built with;
// the pane openers count their calls.
#include "app/model_fixture.h"
#include "app/system_actions.h"
#include "app/updater.h"
#include "views/dock_contents.h"
#include "views/view_services.h"

#include <QAbstractButton>
#include <QLabel>

#include <functional>
#include <memory>

namespace plenthorn::testing {

struct WindowWorld : ModelWorld {
    Updater updater{defaults, desktop.updateFramework(), desktop.application(), executor,
                    QStringLiteral("1")};
    DockContents dockContents{executor,
                              background,
                              {desktop.preferences(), desktop.fileTree(), desktop.runningApplications()},
                              desktop.fileIcons()};
    std::unique_ptr<ViewServices> services;

    // `beforeStart` changes the desktop before the model first reads it (display names, …).
    explicit WindowWorld(const std::function<void(WindowWorld&)>& beforeStart = {}) {
        if (beforeStart)
            beforeStart(*this);
        started();
        services = std::make_unique<ViewServices>(
            viewServices(platform(), *model, updater, desktop.application(), wallpapers, dockContents));
    }
    ~WindowWorld() { services.reset(); }

    // How often the views opened the settings pane at `url`.
    int paneOpens(const QString& url) { return int(desktop.urls().opened().count(QUrl(url))); }

    // Two remembered setups: the active one (displays 1 and 2) and an older one (1, 2 and 3).
    void rememberSecondSetup() {
        attach(3, {3840, 0, 1920, 1080});
        settle();
        desktop.displayWorld().detach(3);
        settle();
    }
};

class WindowTest : public ::testing::Test {
protected:
    WindowWorld w;
};

// Shown as far as the widget's own ancestors decide (the window itself is never shown in tests).
inline bool shown(const QWidget* widget) {
    return !widget->isHidden() && (!widget->parentWidget() || widget->parentWidget()->isVisible() ||
                                   !widget->parentWidget()->isHidden());
}

} // namespace plenthorn::testing
