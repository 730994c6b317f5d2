// The edge guard's per-event path (plan lock, corrected point over a six-display plan, unlock, set
// location) against what any guard must do per event: read the event's location, look at the plan
// under its lock and return the event. Goal: at most 1.3×, and no allocation on the way.
#include "allocation_counter.h"
#include "baseline_ratio.h"
#include "engine/edge_guard.h"
#include "platform/sim/desktop.h"
#include "support/capturing_log_sink.h"
#include "support/virtual_executor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <mutex>

using namespace plenthorn;

namespace {

// Six displays in a row, the Dock on the first; heights differ so each bottom edge has a strip.
GuardPlan sixDisplayPlan() {
    std::vector<Rect> frames;
    for (int i = 0; i < 6; ++i)
        frames.push_back(Rect{i * 1920.0, 0, 1920, 1080.0 + 60 * i});
    return GuardPlan{GuardPlan::makeZones(frames, 0, DockEdge::bottom, {ScreenCorner::bottomLeft})};
}

// Mostly interior points (a full scan), a few on strips (a correction).
const std::array<Point, 8> locations{Point{100, 500},   Point{2500, 700},  Point{4000, 1199.5},
                                     Point{6000, 300},  Point{8000, 900},  Point{10000, 1379},
                                     Point{11000, 100}, Point{500, 1079.5}};

// The least a guard does: the location, and under the plan's lock whether it lies on the first strip.
struct Baseline {
    std::mutex lock;
    GuardPlan plan = sixDisplayPlan();
};

Event* baselineCallback(EventTapProxy*, EventType, Event* event, void* userData) {
    auto& baseline = *static_cast<Baseline*>(userData);
    const Point location = EventTaps::eventLocation(*event);
    std::lock_guard lock(baseline.lock);
    const GuardZone& first = baseline.plan.zones.front();
    benchmark::DoNotOptimize(first.span.lower <= location.x && location.x <= first.span.upper);
    return event;
}

struct World {
    VirtualExecutor executor;
    CapturingLogSink log;
    sim::Desktop desktop{executor};
};

// Calls `callback` the way the tap system does: through a pointer that the compiler cannot see into.
void runEvents(benchmark::State& state, EventTapCallback callback, void* userData) {
    benchmark::DoNotOptimize(callback);
    sim::InputEvent event(EventType::mouseMoved, {});
    std::size_t i = 0;
    const long before = allocation_counter::allocations.load();
    for (auto _ : state) {
        event.location = locations[i++ % locations.size()];
        benchmark::DoNotOptimize(callback(nullptr, EventType::mouseMoved, &event, userData));
    }
    state.counters["allocations"] = static_cast<double>(allocation_counter::allocations.load() - before);
}

void BM_BaselineReadLocationAndPlan(benchmark::State& state) {
    Baseline baseline;
    runEvents(state, baselineCallback, &baseline);
}

void BM_EdgeGuardCallback(benchmark::State& state) {
    World world;
    EdgeGuard guard(world.desktop.eventTaps(), world.desktop.runLoops(), world.log);
    guard.setPlan(sixDisplayPlan());
    runEvents(state, EdgeGuard::tapCallback, &guard);
}

BENCHMARK(BM_BaselineReadLocationAndPlan);
BENCHMARK(BM_EdgeGuardCallback);

} // namespace

int main(int argc, char** argv) {
    return plenthorn::bench::runWithBaselineRatios(argc, argv, "BM_BaselineReadLocationAndPlan");
}
