// The desktop simulator window drives the simulated desktop as a person would.
#include "common/sim_fixture.h"
#include "entry/desktop_simulator_window.h"

#include <gmock/gmock.h>

namespace plenthorn::testing {
namespace {

struct SimulatorTest : ::testing::Test {
    SimWorld world;
    std::unique_ptr<DesktopSimulatorWindow> window;
    DesktopCanvas* canvas = nullptr;

    SimulatorTest() {
        DesktopSimulatorWindow::attachDefaultDisplays(world.desktop, 2);
        world.executor.runUntilIdle();
        window = std::make_unique<DesktopSimulatorWindow>(world.desktop);
        window->resize(900, 500);
        canvas = window->findChild<DesktopCanvas*>();
    }
    // The hand moves the pointer down by `steps` of `by` points from `start` (global).
    void dragDown(Point start, int steps, double by) {
        const SimulatorView v = canvas->view();
        QPointF at = v.toWidget(start);
        canvas->movePointer(v.toWidget(world.desktop.pointer().location()), at);
        for (int i = 0; i < steps; ++i) {
            const QPointF next = at + QPointF(0, by * v.scale);
            canvas->movePointer(at, next);
            at = next;
        }
    }
};

TEST_F(SimulatorTest, PushingPastAFreeBottomEdgeBringsTheDockThereAndThePointerStaysOnTheDesktop) {
    ASSERT_EQ(world.desktop.dockPlacement().displayId(), DisplayId(1));
    dragDown({2500, 900}, 40, 20);
    world.executor.advance(std::chrono::seconds(1));
    EXPECT_EQ(world.desktop.dockPlacement().displayId(), DisplayId(2));
    EXPECT_EQ(world.desktop.pointer().location(), (Point{2500, 1079}));
}

TEST_F(SimulatorTest, AMoveInsideADisplayDoesNotSummonTheDock) {
    dragDown({2500, 100}, 20, 20);
    world.executor.advance(std::chrono::seconds(1));
    EXPECT_EQ(world.desktop.dockPlacement().displayId(), DisplayId(1));
    EXPECT_NEAR(world.desktop.pointer().location().x, 2500, 1e-6);
    EXPECT_NEAR(world.desktop.pointer().location().y, 500, 1e-6);
}

TEST_F(SimulatorTest, PlugUnplugAndRearrangeChangeTheDisplaysAndAnnounceIt) {
    int announcements = 0;
    auto seen = world.desktop.notifications().observe(notifications::screenParametersChanged,
                                                      [&] { ++announcements; });
    sim::DisplayWorld& displays = world.desktop.displayWorld();
    window->plugDisplay();
    ASSERT_EQ(displays.displays().size(), 3u);
    EXPECT_EQ(displays.boundsOf(displays.displays().back()), (Rect{3840, 0, 1920, 1080}));
    window->rearrangeDisplays(); // below the main display, in a row
    EXPECT_EQ(displays.boundsOf(*displays.display(2)), (Rect{0, 1080, 1920, 1080}));
    EXPECT_EQ(displays.boundsOf(*displays.display(3)), (Rect{1920, 1080, 1920, 1080}));
    window->unplugDisplay();
    window->unplugDisplay();
    window->unplugDisplay(); // the main display stays
    ASSERT_EQ(displays.displays().size(), 1u);
    EXPECT_EQ(displays.displays().front().id, DisplayId(1));
    world.executor.runUntilIdle();
    EXPECT_GE(announcements, 4);
}

} // namespace
} // namespace plenthorn::testing
