// Opening the settings window on the Setups page with N remembered setups: built, shown and painted
// once. Goals: 10,000 setups within 3x the time of 10, and a few kilobytes of heap per setup at most.
#include "baseline_ratio.h"
#include "engine/setups_codec.h"
#include "many_setups.h"
#include "platform/sim/desktop.h"
#include "platform/user_defaults.h"
#include "support/capturing_log_sink.h"
#include "support/memory_user_defaults.h"
#include "support/test_backgrounds.h"
#include "support/virtual_executor.h"
#include "views/dock_contents.h"
#include "windows/settings_window.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

using namespace plenthorn;

namespace {

// Heap bytes in use now (small blocks and mapped ones): Qt's containers allocate with malloc, so
// counting operator new alone would miss most of it.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// A started model on a simulated desktop of two displays, its setups file holding `count` setups.
struct World {
    VirtualExecutor executor;
    InlineBackground background;
    CapturingLogSink log;
    sim::Desktop desktop{executor};
    MemoryUserDefaults defaults;
    DockMoverContext moverContext;
    std::unique_ptr<DockSystem> dockSystem;
    std::unique_ptr<Wallpapers> wallpapers;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<DockContents> dockContents;
    std::unique_ptr<ViewServices> services;
    SettingsNavigation navigation;

    explicit World(int count);
    ~World() {
        executor.discardAll();
        services.reset();
        model->stop();
    }
    Platform platform();
    void attach(DisplayId id, Rect bounds);
};

Platform World::platform() {
    return desktop.platform(background, log);
}

void World::attach(DisplayId id, Rect bounds) {
    sim::SimDisplay display;
    display.id = id;
    display.bounds = bounds;
    display.uuid = QStringLiteral("UUID-%1").arg(id);
    display.screen.name = QStringLiteral("Display %1").arg(id);
    desktop.displayWorld().attach(display);
}

World::World(int count) {
    attach(1, {0, 0, 1920, 1080});
    attach(2, {1920, 0, 1920, 1080});
    executor.runUntilIdle();
    const SetupStore store(desktop.files(), desktop.wallClock(), log);
    desktop.files().put(*store.url(), encodeSetups(bench::manySetups(count)).bytes);
    dockSystem = std::make_unique<DockSystem>(desktop.preferences(), desktop.libraries(),
                                              desktop.runningApplications(), log);
    wallpapers = std::make_unique<Wallpapers>(executor, background, desktop.screens(), desktop.fileTree(),
                                              desktop.fileTree());
    model = std::make_unique<AppModel>(AppModelServices{platform(), defaults, desktop.application(),
                                                        *dockSystem, moverContext, *wallpapers});
    model->start();
    executor.advance(seconds(10));
    updater = std::make_unique<Updater>(defaults, desktop.updateFramework(), desktop.application(), executor,
                                        QStringLiteral("1"));
    dockContents = std::make_unique<DockContents>(
        executor, background,
        DockContents::Sources{desktop.preferences(), desktop.fileTree(), desktop.runningApplications()},
        desktop.fileIcons());
    services = std::make_unique<ViewServices>(
        viewServices(platform(), *model, *updater, desktop.application(), *wallpapers, *dockContents));
    navigation.setPage(SettingsPage::setups);
}

void BM_OpenSettingsOnSetups(benchmark::State& state) {
    const double heapBefore = heapInUse();
    World world(static_cast<int>(state.range(0)));
    const double heapWithModel = heapInUse();
    double heapWithWindow = 0;
    for (auto _ : state) {
        SettingsWindow window(*world.services, world.navigation);
        window.show();
        benchmark::DoNotOptimize(window.grab());
        heapWithWindow = heapInUse();
    }
    const double n = static_cast<double>(state.range(0));
    state.counters["window_heap"] = benchmark::Counter(
        heapWithWindow - heapWithModel, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["window_heap_per_setup"] = (heapWithWindow - heapWithModel) / n;
    state.counters["total_heap_per_setup"] = (heapWithWindow - heapBefore) / n;
}

BENCHMARK(BM_OpenSettingsOnSetups)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return plenthorn::bench::runWithBaselineRatios(argc, argv, "BM_OpenSettingsOnSetups/10");
}
