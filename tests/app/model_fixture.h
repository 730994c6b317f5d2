#pragma once
// An application model on a fresh simulated desktop with two displays side by side (the main one
// on the left), the Dock running on the main display's bottom edge.
#include "app/app_model.h"
#include "app/app_model_peer.h"
#include "common/sim_dock_system.h"
#include "support/memory_user_defaults.h"
#include "support/sim_displays.h"

#include <memory>
#include <ostream>

namespace plenthorn {
inline void PrintTo(const DockStyle& s, std::ostream* os) {
    *os << storedString(s.edge).toStdString() << " " << s.tileSize << (s.autohide ? " autohide" : "");
}
} // namespace plenthorn

namespace plenthorn::testing {

struct ModelWorld : SimWorld {
    MemoryUserDefaults defaults;
    DockMoverContext moverContext;
    DockSystem dockSystem{dockSystemOn(*this)};
    Wallpapers wallpapers{executor, background, desktop.screens(), desktop.fileTree(), desktop.fileTree()};
    std::unique_ptr<AppModel> model;
    // Where the model's own background work (the setups file) runs: inline unless a test holds it.
    BackgroundExecutor* modelBackground = &background;

    ModelWorld() {
        attach(1, {0, 0, 1920, 1080});
        attach(2, {1920, 0, 1920, 1080});
        executor.runUntilIdle();
    }
    ~ModelWorld() {
        // Suspended tasks refer to the model: end them while it still exists.
        executor.discardAll();
        if (model)
            model->stop();
        model.reset();
    }

    void attach(DisplayId id, Rect bounds) { desktop.displayWorld().attach(namedDisplay(id, bounds)); }

    AppModel& make() {
        model = std::make_unique<AppModel>(AppModelServices{desktop.platform(*modelBackground, log), defaults,
                                                            desktop.application(), dockSystem, moverContext,
                                                            wallpapers});
        return *model;
    }
    AppModel& started() {
        make().start();
        executor.runUntilIdle();
        return *model;
    }
    void settle(Duration d = seconds(10)) { executor.advance(d); }
    // The edge guard's tap is installed on the desktop.
    bool guarding() { return !desktop.eventTaps().taps().empty(); }
    // The setups as the file holds them.
    std::vector<DisplaySetup> savedSetups() {
        return SetupStore(desktop.files(), desktop.wallClock(), log).load();
    }
    QStringList modelLog() const { return log.messages(QStringLiteral("AppModel")); }
    // How many of the model's log lines mention a setup.
    int setupLines() const {
        int n = 0;
        for (const QString& line : modelLog())
            if (line.contains(QStringLiteral(" setup ")))
                ++n;
        return n;
    }
};

class ModelTest : public ::testing::Test {
protected:
    ModelWorld w;
};

} // namespace plenthorn::testing
