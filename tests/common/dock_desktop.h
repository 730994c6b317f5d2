#pragma once
// Display layouts for tests of the simulated Dock and of the engine parts that find and move it,
// and the pointer device pushing against an edge.
#include "common/sim_fixture.h"

#include <initializer_list>

namespace plenthorn::testing {

struct DisplaySpec {
    DisplayId id;
    Rect bounds;
};

// Attaches the displays in order (the first is the main display) and lets the notifications run.
inline void attachDisplays(SimWorld& world, std::initializer_list<DisplaySpec> displays) {
    for (const DisplaySpec& spec : displays) {
        sim::SimDisplay display;
        display.id = spec.id;
        display.bounds = spec.bounds;
        display.screen.name = QStringLiteral("Display %1").arg(spec.id);
        world.desktop.displayWorld().attach(display);
    }
    world.executor.runUntilIdle();
}

// The pointer device reports `count` movements of `delta` that end at `at` (the system keeps the
// pointer on the edge while the device pushes on), then the Dock sees them.
inline void push(SimWorld& world, Point at, Point delta, int count) {
    for (int i = 0; i < count; ++i) {
        sim::InputEvent event(EventType::mouseMoved, at, delta);
        world.desktop.pointer().deliver(event);
    }
    world.executor.runUntilIdle();
}

} // namespace plenthorn::testing
