// What a display change costs the main thread when many setups are remembered: a display leaves and
// comes back (two refreshes, each resolving and saving the whole list) on a started model whose
// setups file holds N setups, with the file work on a real background thread as in the program.
// The baseline is the same change with no other setup remembered, which any implementation does.
// Goal: with 10,000 setups at most 10 ms of main-thread CPU per display change (so 20 ms per
// iteration); the ratio to the baseline is printed to show what the setups add.
#include "model_world.h"
#include "platform/host/thread_pool_background.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace plenthorn;

namespace {

using World = bench::ModelWorld<host::ThreadPoolBackground>;

void displayChange(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(count);
    if (world.model->setups().size() != std::size_t(count) + 1)
        state.SkipWithError("the setups did not load");
    for (auto _ : state) {
        world.desktop.displayWorld().detach(2);
        world.executor.advance(seconds(2));
        world.attach(2, {1920, 0, 1920, 1080});
        world.executor.advance(seconds(2));
    }
    // Each change resolved the displays to a setup of their own: a refresh ran each time.
    if (world.model->setups().size() != std::size_t(count) + 2)
        state.SkipWithError("the display changes did not each resolve a setup");
}

BENCHMARK(displayChange)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps each case's median CPU time per iteration (the main thread's: the benchmark's own).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.times.find("displayChange/0");
    const auto many = reporter.times.find("displayChange/10000");
    if (base != reporter.times.end() && many != reporter.times.end()) {
        const double perChange = many->second / 2;
        const double ratio = many->second / base->second;
        std::printf(
            "main-thread CPU per display change with 10,000 setups: %.2f ms (goal at most 10 ms: %s)\n",
            perChange, perChange <= 10 ? "met" : "NOT met");
        // Not a goal: a change with no setups does far less than any that hands 10,000 over.
        std::printf("displayChange/10000 / displayChange/0: %.2fx\n", ratio);
    }
    benchmark::Shutdown();
}
