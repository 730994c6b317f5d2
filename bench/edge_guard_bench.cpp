// The edge guard's per-event path (plan lock, corrected point over a six-display plan, unlock, set
// location) against what any guard must do per event: read the event's location, scan the same
// strips under the plan's lock and move the event when it lies on one. Every location lies within
// the strips' bounds, so both scan. Goal: at most 1.3×, and no allocation on the way.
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

// Near the guarded bottom edges, so that no location is turned away before the strips are scanned:
// most beside every strip (a full scan), two on one (a correction).
const std::array<Point, 8> locations{Point{2500, 1200},  Point{4000, 1300},   Point{4000, 1199.5},
                                     Point{6000, 1150},  Point{8000, 1250},   Point{10000, 1379},
                                     Point{11000, 1300}, Point{10000, 1139.5}};

// The least a guard does: the location, and under the plan's lock each strip in turn until the
// location lies on one, which moves it off.
struct Baseline {
    struct Strip {
        double lower, upper, top, bottom;
    };
    std::mutex lock;
    std::vector<Strip> strips;
    Baseline() {
        for (const GuardZone& zone : sixDisplayPlan().zones)
            strips.push_back({zone.span.lower, zone.span.upper, zone.displayFrame.maxY() - 2,
                              zone.displayFrame.maxY() + 1});
    }
};

Event* baselineCallback(EventTapProxy*, EventType, Event* event, void* userData) {
    auto& baseline = *static_cast<Baseline*>(userData);
    const Point location = EventTaps::eventLocation(*event);
    std::optional<Point> moved;
    {
        std::lock_guard lock(baseline.lock);
        for (const Baseline::Strip& s : baseline.strips)
            if (s.lower <= location.x && location.x < s.upper && s.top < location.y &&
                location.y < s.bottom) {
                moved = Point{location.x, s.top};
                break;
            }
    }
    if (moved)
        EventTaps::setEventLocation(*event, *moved);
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
    // Both move the same two locations off their strips and leave the others.
    int moved = 0;
    for (const Point& location : locations) {
        event.location = location;
        callback(nullptr, EventType::mouseMoved, &event, userData);
        moved += event.location != location;
    }
    if (moved != 2)
        state.SkipWithError("the locations are not corrected as planned");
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
