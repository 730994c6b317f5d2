// The simulated desktop tells its watchers when what a person sees of it changes, once per burst,
// and never while nothing happens.
#include "common/sim_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace plenthorn::testing {
namespace {

// A named change made to the desktop; the name also titles the generated test.
struct ChangeCase {
    const char* name;
    std::function<void(sim::Desktop&)> change;
};

class DesktopChangesTest : public ::testing::TestWithParam<ChangeCase> {
protected:
    SimWorld world;
    int calls = 0;
    sim::DesktopChanges::Subscription watch;

    // Two side-by-side displays are attached and the executor drained before observing, so the
    // attaching is never counted.
    DesktopChangesTest() {
        world.desktop.displayWorld().attach({.id = 1, .bounds = {0, 0, 1920, 1080}});
        world.desktop.displayWorld().attach({.id = 2, .bounds = {1920, 0, 1920, 1080}});
        world.executor.runUntilIdle();
        // The subscription is kept as a member; resetting it stops further calls, as the last test
        // shows.
        watch = world.desktop.changes().observe([this] { ++calls; });
    }
};

// What follows a change on its own (a quit Dock comes back) is told too; once settled, nothing is.
TEST_P(DesktopChangesTest, AChangeIsToldOnceAfterItAndNothingOnceSettled) {
    GetParam().change(world.desktop);
    EXPECT_EQ(calls, 0); // told on the main executor, after the change
    // Draining the executor delivers the change as a single call, even for a burst.
    world.executor.runUntilIdle();
    EXPECT_EQ(calls, 1);
    // The first minute lets follow-ups settle, such as a quit Dock relaunching, which may add
    // calls; the next ten minutes must add none.
    world.executor.advance(std::chrono::minutes(1));
    const int settled = calls;
    world.executor.advance(std::chrono::minutes(10));
    EXPECT_EQ(calls, settled);
}

INSTANTIATE_TEST_SUITE_P(
    EachThingSeen, DesktopChangesTest,
    ::testing::Values(
        ChangeCase{"PointerMoved",
                   [](sim::Desktop& d) {
                       d.pointer().move({100, 100});
                   }},
        ChangeCase{"PointerMovedOnAnotherThread",
                   [](sim::Desktop& d) { std::thread([&d] {
                                             // Moving from another thread is still told on the
                                             // main executor, after the join.
                                             d.pointer().move({100, 100});
                                         }).join(); }},
        ChangeCase{"PointerWarped",
                   [](sim::Desktop& d) {
                       d.pointer().warp({5, 5});
                   }},
        ChangeCase{"DockPlaced", [](sim::Desktop& d) { d.dockPlacement().placeOn(2); }},
        ChangeCase{"DockQuit", [](sim::Desktop& d) { d.dock().exit(); }},
        ChangeCase{"DockEdgeChanged", [](sim::Desktop& d) { d.dock().setOrientationAndPinning(3, 0); }},
        ChangeCase{"DisplayUnplugged", [](sim::Desktop& d) { d.displayWorld().detach(2); }},
        ChangeCase{"DesktopPictureChanged",
                   [](sim::Desktop& d) {
                       d.displayWorld().setDesktopPicture(2, QUrl::fromLocalFile(QStringLiteral("/p.jpg")));
                   }},
        ChangeCase{"PermissionRevoked", [](sim::Desktop& d) { d.accessibility().setTrusted(false); }},
        ChangeCase{"SpacesJoined", [](sim::Desktop& d) { d.dock().setDisplaysHaveSeparateSpaces(false); }},
        ChangeCase{"ABurstOfMoves",
                   [](sim::Desktop& d) {
                       // Fifty moves in one burst still yield one call.
                       for (int i = 0; i < 50; ++i)
                           d.pointer().move({double(i), 10});
                   }}),
    [](const auto& test) { return std::string(test.param.name); });

// Setting trust that is already granted is no change and is not told. A move made before the watch
// is reset is not delivered once the watch is gone.
TEST(DesktopChanges, AnUnchangedPermissionAndAGoneWatcherAreNotTold) {
    SimWorld world;
    world.executor.runUntilIdle();
    int calls = 0;
    auto watch = world.desktop.changes().observe([&] { ++calls; });
    world.desktop.accessibility().setTrusted(true);
    world.executor.runUntilIdle();
    EXPECT_EQ(calls, 0);
    world.desktop.pointer().move({1, 1});
    watch.reset();
    world.executor.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace plenthorn::testing
