// The event-tap thread corrects every pointer event under the plan's lock: a lookup in a plan of six
// displays must cost little more than copying the point, and must not allocate.
#include "allocation_counter.h"
#include "baseline_ratio.h"
#include "engine/guard_plan.h"

namespace {

using namespace plenthorn;

// Six displays in a row, the Dock on the first, both bottom corners active: five guarded zones.
GuardPlan sixDisplayPlan() {
    std::vector<Rect> frames;
    for (int i = 0; i < 6; ++i)
        frames.push_back({1920.0 * i, 0, 1920, 1080});
    return GuardPlan{GuardPlan::makeZones(frames, 0, DockEdge::bottom,
                                          {ScreenCorner::bottomLeft, ScreenCorner::bottomRight})};
}

void countAllocations(benchmark::State& state, long before) {
    state.counters["allocations"] = static_cast<double>(allocation_counter::allocations.load() - before);
}

void BM_CopyPoint(benchmark::State& state) {
    Point point{5 * 1920 + 900, 1079.5};
    const long before = allocation_counter::allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(point);
        std::optional<Point> result = point;
        benchmark::DoNotOptimize(result);
    }
    countAllocations(state, before);
}

void correct(benchmark::State& state, Point point) {
    const GuardPlan plan = sixDisplayPlan();
    const long before = allocation_counter::allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(point);
        std::optional<Point> result = plan.correctedPoint(point);
        benchmark::DoNotOptimize(result);
    }
    countAllocations(state, before);
}

// On the last display's strip: the scan passes every other zone first.
void BM_CorrectedPointHit(benchmark::State& state) {
    correct(state, {5 * 1920 + 900, 1079.5});
}
// In the middle of a display: no zone matches.
void BM_CorrectedPointMiss(benchmark::State& state) {
    correct(state, {5 * 1920 + 900, 500});
}

BENCHMARK(BM_CopyPoint);
BENCHMARK(BM_CorrectedPointHit);
BENCHMARK(BM_CorrectedPointMiss);

} // namespace

int main(int argc, char** argv) {
    return plenthorn::bench::runWithBaselineRatios(argc, argv, "BM_CopyPoint");
}
