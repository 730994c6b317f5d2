// The event-tap thread corrects every pointer event under the plan's lock: a lookup in a plan of six
// displays must cost about as much as finding which of the six displays holds the point (a fixed
// scan of a few nanoseconds, steadier than copying a point, which is lost in the loop's own noise),
// and must not allocate. Both the plan's own scan and the edge guard's strips are measured.
#include "allocation_counter.h"
#include "baseline_ratio.h"
#include "engine/guard_plan.h"

namespace {

using namespace plenthorn;

std::vector<Rect> sixDisplays() {
    std::vector<Rect> frames;
    for (int i = 0; i < 6; ++i)
        frames.push_back({1920.0 * i, 0, 1920, 1080});
    return frames;
}

// Six displays in a row, the Dock on the first, both bottom corners active: five guarded zones.
GuardPlan sixDisplayPlan() {
    return GuardPlan{GuardPlan::makeZones(sixDisplays(), 0, DockEdge::bottom,
                                          {ScreenCorner::bottomLeft, ScreenCorner::bottomRight})};
}

void countAllocations(benchmark::State& state, long before) {
    state.counters["allocations"] = static_cast<double>(allocation_counter::allocations.load() - before);
}

// The index of the display that holds the point (the last one), in a scan the compiler cannot cut short.
void BM_DisplayUnderPoint(benchmark::State& state) {
    const std::vector<Rect> frames = sixDisplays();
    Point point{5 * 1920 + 900, 1079.5};
    const long before = allocation_counter::allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(point);
        std::optional<std::size_t> result;
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i].contains(point))
                result = i;
        benchmark::DoNotOptimize(result);
    }
    countAllocations(state, before);
}

template <class Lookup> void correct(benchmark::State& state, Point point) {
    const Lookup plan(sixDisplayPlan());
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
    correct<GuardPlan>(state, {5 * 1920 + 900, 1079.5});
}
// In the middle of a display: no zone matches.
void BM_CorrectedPointMiss(benchmark::State& state) {
    correct<GuardPlan>(state, {5 * 1920 + 900, 500});
}
void BM_StripsHit(benchmark::State& state) {
    correct<GuardStrips>(state, {5 * 1920 + 900, 1079.5});
}
void BM_StripsMiss(benchmark::State& state) {
    correct<GuardStrips>(state, {5 * 1920 + 900, 500});
}

BENCHMARK(BM_DisplayUnderPoint);
BENCHMARK(BM_CorrectedPointHit);
BENCHMARK(BM_CorrectedPointMiss);
BENCHMARK(BM_StripsHit);
BENCHMARK(BM_StripsMiss);

} // namespace

int main(int argc, char** argv) {
    return plenthorn::bench::runWithBaselineRatios(argc, argv, "BM_DisplayUnderPoint");
}
