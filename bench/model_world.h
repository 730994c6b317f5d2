#pragma once
// A started model on a simulated desktop of two displays, its setups file holding `count` setups,
// loaded before the constructor returns. `Background` runs the file work: inline, or on a real
// thread as in the program.
#include "app/app_model.h"
#include "engine/setups_codec.h"
#include "many_setups.h"
#include "platform/sim/desktop.h"
#include "support/capturing_log_sink.h"
#include "support/memory_user_defaults.h"
#include "support/sim_displays.h"
#include "support/virtual_executor.h"

#include <memory>
#include <thread>

namespace plenthorn::bench {

template <class Background> struct ModelWorld {
    VirtualExecutor executor;
    CapturingLogSink log;
    sim::Desktop desktop{executor};
    Background background; // after the desktop, so that it goes first: a pool waits for its work
    MemoryUserDefaults defaults;
    DockMoverContext moverContext;
    std::unique_ptr<DockSystem> dockSystem;
    std::unique_ptr<Wallpapers> wallpapers;
    std::unique_ptr<AppModel> model;

    explicit ModelWorld(int count) {
        attach(1, {0, 0, 1920, 1080});
        attach(2, {1920, 0, 1920, 1080});
        executor.runUntilIdle();
        const SetupStore store(desktop.files(), desktop.wallClock(), log);
        desktop.files().put(*store.url(), encodeSetups(manySetups(count)).bytes);
        dockSystem = std::make_unique<DockSystem>(desktop.preferences(), desktop.libraries(),
                                                  desktop.runningApplications(), log);
        wallpapers = std::make_unique<Wallpapers>(executor, background, desktop.screens(), desktop.fileTree(),
                                                  desktop.fileTree());
        model = std::make_unique<AppModel>(AppModelServices{platform(), defaults, desktop.application(),
                                                            *dockSystem, moverContext, *wallpapers});
        model->start();
        // The load may run on another thread; its setups come back through the executor.
        while (model->setups().size() <= std::size_t(count)) {
            executor.runUntilIdle();
            std::this_thread::yield();
        }
    }
    ModelWorld(const ModelWorld&) = delete;
    ModelWorld& operator=(const ModelWorld&) = delete;
    ~ModelWorld() {
        model->stop();
        executor.discardAll();
    }

    Platform platform() { return desktop.platform(background, log); }
    void attach(DisplayId id, Rect bounds) { desktop.displayWorld().attach(namedDisplay(id, bounds)); }
};

} // namespace plenthorn::bench
