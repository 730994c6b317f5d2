// Opening the settings window on the Setups page with N remembered setups: built, shown and painted
// once. Goals: 10,000 setups within 3x the time of 10, and a few kilobytes of heap per setup at most.
#include "baseline_ratio.h"
#include "model_world.h"
#include "platform/user_defaults.h"
#include "support/test_backgrounds.h"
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

// The started model with the views' services and the settings window's navigation on the Setups page.
struct World : bench::ModelWorld<InlineBackground> {
    std::unique_ptr<Updater> updater;
    std::unique_ptr<DockContents> dockContents;
    std::unique_ptr<ViewServices> services;
    SettingsNavigation navigation;

    explicit World(int count);
    ~World() {
        executor.discardAll();
        services.reset();
    }
};

World::World(int count) : ModelWorld(count) {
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
