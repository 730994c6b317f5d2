// The edge guard and the mover together on the simulated desktop: the mover takes the Dock to the
// target while the guard keeps pushes on the other displays from summoning it back.
#include "dock_mover_fixture.h"
#include "engine/edge_guard.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace plenthorn;
using namespace plenthorn::testing;
using namespace std::chrono_literals;

namespace {

TEST(DockMoverWithEdgeGuard, TheDockStaysOnTheTargetWhileTheOtherDisplaysAreGuarded) {
    MoverWorld w;
    attachDisplays(w.world, {{1, {0, 0, 1920, 1080}}, {2, {1920, 180, 2560, 1440}}});
    const std::vector<DisplayInfo> displays = w.displays();
    ASSERT_EQ(displays.size(), 2u);
    const std::vector<Rect> frames{displays[0].frame, displays[1].frame};
    EdgeGuard guard(w.world.desktop.eventTaps(), w.world.desktop.runLoops(), w.world.log);
    guard.setPlan(GuardPlan{GuardPlan::makeZones(frames, 1, DockEdge::bottom, {})});
    ASSERT_TRUE(guard.start());

    EXPECT_EQ(w.runMove(displays[1], displays, DockEdge::bottom, false), true);
    EXPECT_EQ(w.placement().displayId(), 2u);

    // The user pushes down against display 1's bottom edge: the guard holds the pointer a point
    // above the edge, where the Dock does not see a push.
    push(w.world, {960, 1079}, {0, 4}, 100);
    w.world.executor.advance(1s);
    EXPECT_EQ(w.world.desktop.pointer().location(), (Point{960, 1078}));
    EXPECT_EQ(w.placement().displayId(), 2u);
    EXPECT_EQ(w.placement().moveCount(), 1);

    guard.stop();
    push(w.world, {960, 1079}, {0, 4}, 100); // unguarded, the same pushes summon it
    w.world.executor.advance(1s);
    EXPECT_EQ(w.placement().displayId(), 1u);
}

} // namespace
