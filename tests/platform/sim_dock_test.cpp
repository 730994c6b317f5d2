// The simulated Dock process, its private functions as a library, and the running applications.
#include "common/sim_fixture.h"
#include "platform/sim/core_dock_library.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

using namespace plenthorn;
using namespace std::chrono_literals;
using plenthorn::testing::SimTest;

namespace {

using GetOrientation = void (*)(std::int32_t*, std::int32_t*);
using SetOrientation = void (*)(std::int32_t, std::int32_t);
using GetTileSize = float (*)();
using SetTileSize = void (*)(float);
using GetAutoHide = unsigned char (*)();
using SetAutoHide = void (*)(unsigned char);

// The fixture works on the shared simulated world. Its helpers reach that world's Dock, its
// preference store and its running applications.
class SimDock : public SimTest {
protected:
    sim::DockProcess& dock() { return world.desktop.dock(); }
    sim::PreferenceStore& store() { return world.desktop.preferenceStore(); }
    // Every running application with the Dock's bundle identifier; these tests expect zero or one.
    std::vector<RunningApplication> docks() {
        return world.desktop.runningApplications().runningApplications(QStringLiteral("com.apple.dock"));
    }
    // Opens the CoreDock library through the desktop's loader on each call and casts the named
    // symbol to F. It returns null when the library cannot be opened. Each call counts as one
    // open, which is why two lookups give an open count of 2 further down.
    template <class F> F function(const char* name) {
        auto& loader = world.desktop.libraries();
        const auto library = loader.open(sim::coreDockLibraryPath, DynamicLoader::lazyBinding);
        return library ? reinterpret_cast<F>(loader.symbol(*library, name)) : nullptr;
    }
};

TEST_F(SimDock, QuitsAfterADelayAndComesBackWithANewProcessId) {
    // The Dock is still listed 49 ms after the request and is gone at 50 ms. Relaunch then waits
    // these 2 s, so the new Dock appears 50 + 2000 = 2050 ms after the request.
    dock().parameters().relaunchDelay = 2s;
    int changes = 0;
    // Counts each change of the running-applications list; resetting the observation at the end
    // stops the counting.
    auto observation = world.desktop.runningApplications().observeChanges([&] { ++changes; });
    const RunningApplication first = docks().at(0);

    EXPECT_TRUE(world.desktop.runningApplications().terminate(first));
    world.executor.advance(49ms);
    EXPECT_EQ(docks(), std::vector<RunningApplication>{first});
    world.executor.advance(1ms);
    EXPECT_TRUE(docks().empty());
    EXPECT_EQ(changes, 1);
    // A Dock that no longer runs cannot be asked to quit, so terminate reports false.
    EXPECT_FALSE(world.desktop.runningApplications().terminate(first)); // gone: nothing to ask

    world.executor.advance(1999ms);
    EXPECT_TRUE(docks().empty());
    world.executor.advance(1ms);
    ASSERT_EQ(docks().size(), 1u);
    EXPECT_NE(docks()[0].processIdentifier, first.processIdentifier);
    EXPECT_EQ(changes, 2);

    observation.reset();
    // Force termination removes the Dock without the delay, and because the observation was reset,
    // this change is not counted.
    EXPECT_TRUE(world.desktop.runningApplications().forceTerminate(docks()[0])); // gone at once
    EXPECT_TRUE(docks().empty());
    EXPECT_EQ(changes, 2);
}

TEST_F(SimDock, PrivateFunctionsActOnTheLiveDockAndPersist) {
    function<SetOrientation>("CoreDockSetOrientationAndPinning")(3, 2);
    function<SetTileSize>("CoreDockSetTileSize")(0.5f);
    function<SetAutoHide>("CoreDockSetAutoHideEnabled")(1);
    std::int32_t orientation = 0;
    std::int32_t pinning = 0;
    function<GetOrientation>("CoreDockGetOrientationAndPinning")(&orientation, &pinning);
    EXPECT_EQ(orientation, 3);
    EXPECT_EQ(function<GetTileSize>("CoreDockGetTileSize")(), 0.5f);
    EXPECT_EQ(function<GetAutoHide>("CoreDockGetAutoHideEnabled")(), 1);
    // The setters also write the preference store: orientation 3 is stored as "left" and size 0.5
    // as 72.
    EXPECT_EQ(store().value(sim::dockDomain, QStringLiteral("orientation")), PrefValue("left"));
    EXPECT_EQ(store().value(sim::dockDomain, QStringLiteral("tilesize")), PrefValue(72.0));
    EXPECT_EQ(store().value(sim::dockDomain, QStringLiteral("autohide")), PrefValue(true));
    // Three setters and three getters are recorded as one call each, with their arguments kept as
    // doubles, so the first call holds {3, 2}.
    EXPECT_EQ(dock().coreDockCalls().size(), 6u);
    EXPECT_EQ(dock().coreDockCalls()[0],
              (sim::CoreDockCall{QStringLiteral("CoreDockSetOrientationAndPinning"), {3, 2}}));

    // While the Dock is down the getters read zero and the setters are lost.
    dock().setStaysDown(true);
    // With staysDown set, no relaunch follows the exit, as the 10 s wait further down confirms.
    dock().exit();
    function<SetTileSize>("CoreDockSetTileSize")(1.0f);
    EXPECT_EQ(function<GetTileSize>("CoreDockGetTileSize")(), 0.0f);
    EXPECT_EQ(function<GetAutoHide>("CoreDockGetAutoHideEnabled")(), 0);
    function<GetOrientation>("CoreDockGetOrientationAndPinning")(&orientation, &pinning);
    EXPECT_EQ(orientation, 0);
    EXPECT_EQ(pinning, 0);
    // The lost setter left the stored size as it was.
    EXPECT_EQ(store().value(sim::dockDomain, QStringLiteral("tilesize")), PrefValue(72.0));
    world.executor.advance(10s);
    EXPECT_FALSE(dock().isRunning());
}

// One launch: what each preference holds before the Dock restarts (an empty optional for none),
// and what the restarted Dock should then report.
struct LaunchCase {
    const char* label;
    std::optional<PrefValue> orientation, tilesize, autohide, spans;
    std::int32_t expectedOrientation;
    float expectedSize;
    bool expectedAutohide, expectedSeparateSpaces;
};

class SimDockLaunch : public SimDock, public ::testing::WithParamInterface<LaunchCase> {};

// exit() ends the Dock without the quit delay, so advancing by exactly the relaunch delay brings
// up the new Dock. That Dock reads the store at launch.
TEST_P(SimDockLaunch, ReadsItsPreferencesWhenItLaunches) {
    const LaunchCase& c = GetParam();
    store().write(sim::dockDomain, QStringLiteral("orientation"), c.orientation);
    store().write(sim::dockDomain, QStringLiteral("tilesize"), c.tilesize);
    store().write(sim::dockDomain, QStringLiteral("autohide"), c.autohide);
    store().write(sim::spacesDomain, QStringLiteral("spans-displays"), c.spans);
    dock().exit();
    world.executor.advance(dock().parameters().relaunchDelay);
    EXPECT_EQ(dock().orientation(), c.expectedOrientation);
    EXPECT_FLOAT_EQ(dock().tileSize(), c.expectedSize);
    EXPECT_EQ(dock().autohide(), c.expectedAutohide);
    EXPECT_EQ(dock().displaysHaveSeparateSpaces(), c.expectedSeparateSpaces);
}

// With nothing stored, the Dock uses orientation 2, size 32/112, no autohide and separate spaces.
// Wrong types fall back to these defaults. An unknown orientation name also falls back, but a size
// of 500 is clamped to 1.0, and a NaN size falls back to 32/112. Autohide accepts the numbers 0
// and 1, and spans-displays true means no separate spaces.
INSTANTIATE_TEST_SUITE_P(
    Sim, SimDockLaunch,
    ::testing::Values(LaunchCase{"unset", {}, {}, {}, {}, 2, 32.0f / 112.0f, false, true},
                      LaunchCase{"set", PrefValue("right"), PrefValue(100), PrefValue(true), PrefValue(true),
                                 4, 0.75f, true, false},
                      LaunchCase{"mistyped", PrefValue(3), PrefValue("72"), PrefValue("yes"), PrefValue("no"),
                                 2, 32.0f / 112.0f, false, true},
                      LaunchCase{"out of range", PrefValue("top"), PrefValue(500.0), PrefValue(0),
                                 PrefValue(false), 2, 1.0f, false, true},
                      LaunchCase{"not finite",
                                 PrefValue("left"),
                                 PrefValue(std::nan("")),
                                 PrefValue(1),
                                 {},
                                 3,
                                 32.0f / 112.0f,
                                 true,
                                 true}),
    [](const auto& test) {
        std::string name = test.param.label;
        // Test names allow no spaces, so "out of range" becomes out_of_range.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Four requests reach the Dock: a refused terminate, an honoured force, a refused force and an
// honoured terminate. Each one is recorded, refused or not.
TEST_F(SimDock, RefusalsAndADockThatNeverReturns) {
    dock().setRefusesTerminate(true);
    EXPECT_FALSE(world.desktop.runningApplications().terminate(docks().at(0)));
    // Forced termination is honoured while ordinary termination is refused, and the Dock
    // relaunches within the 1 s waited here.
    EXPECT_TRUE(world.desktop.runningApplications().forceTerminate(docks().at(0)));
    world.executor.advance(1s);
    ASSERT_EQ(docks().size(), 1u); // came back after the forced termination

    dock().setRefusesForceTerminate(true);
    EXPECT_FALSE(world.desktop.runningApplications().forceTerminate(docks().at(0)));
    dock().setRefusesTerminate(false);
    // Ordinary termination is accepted again, but staysDown prevents the relaunch even after a
    // minute.
    dock().setStaysDown(true);
    EXPECT_TRUE(world.desktop.runningApplications().terminate(docks().at(0)));
    world.executor.advance(60s);
    EXPECT_TRUE(docks().empty());
    EXPECT_EQ(dock().terminationRequests().size(), 4u);

    dock().setStaysDown(false);
    // launch() brings the Dock back directly, without waiting for a relaunch.
    dock().launch();
    EXPECT_EQ(docks().size(), 1u);
}

// The stored preference is the opposite of the Dock's setting: no separate spaces is stored as
// spans-displays true, and the relaunched Dock reads it back as false.
TEST_F(SimDock, SeparateSpacesAreStoredAsSpanningDisplays) {
    dock().setDisplaysHaveSeparateSpaces(false);
    EXPECT_FALSE(dock().displaysHaveSeparateSpaces());
    EXPECT_EQ(store().value(sim::spacesDomain, QStringLiteral("spans-displays")), PrefValue(true));
    dock().exit();
    world.executor.advance(1s);
    EXPECT_FALSE(dock().displaysHaveSeparateSpaces());
}

TEST_F(SimDock, MissingLibrariesAndSymbols) {
    // Removing one symbol leaves the rest of the library resolvable.
    world.desktop.libraries().removeSymbol(sim::coreDockLibraryPath, QStringLiteral("CoreDockGetTileSize"));
    EXPECT_EQ(function<GetTileSize>("CoreDockGetTileSize"), nullptr);
    EXPECT_NE(function<SetTileSize>("CoreDockSetTileSize"), nullptr);
    EXPECT_EQ(world.desktop.libraries().openCount(sim::coreDockLibraryPath), 2);
    // With the library gone, open itself yields nothing, so the helper returns null for every
    // name.
    world.desktop.libraries().remove(sim::coreDockLibraryPath);
    EXPECT_FALSE(
        world.desktop.libraries().open(sim::coreDockLibraryPath, DynamicLoader::lazyBinding).has_value());
}

// The functions reach the Dock of the desktop that lives now, and none once it is gone.
// The program runs on these services for as long as it runs, and no part of it reads what they
// record: each record keeps only its newest entries.
struct RecordCase {
    const char* name;
    std::size_t limit;
    // Makes the entry numbered `i` and tells the record's size and whether its newest entry is that one.
    std::function<void(sim::Desktop&, int i)> act;
    std::function<std::size_t(sim::Desktop&)> size;
    std::function<bool(sim::Desktop&, int i)> newestIs;
};

class SimRecords : public SimTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SimRecords, KeepOnlyTheirNewestEntries) {
    const RecordCase& c = GetParam();
    // Makes three times the limit plus seven entries, so old ones must have been dropped. With a
    // limit of 10 that is 37 entries, and entry 36 must be the newest one kept.
    const int total = int(c.limit) * 3 + 7;
    for (int i = 0; i < total; ++i)
        c.act(world.desktop, i);
    EXPECT_EQ(c.size(world.desktop), c.limit);
    EXPECT_TRUE(c.newestIs(world.desktop, total - 1));
}

// Each act alternates its value by i % 2, so the newest entry differs from the one just before it.
const RecordCase recordCases[] = {
    {"DockCalls", sim::DockProcess::recordedCalls,
     [](sim::Desktop& d, int i) { d.dock().setTileSize(float(i % 2)); },
     [](sim::Desktop& d) { return d.dock().coreDockCalls().size(); },
     [](sim::Desktop& d, int i) {
         return d.dock().coreDockCalls().back().arguments == std::vector<double>{double(i % 2)};
     }},
    {"DockQuitRequests", sim::DockProcess::recordedTerminations,
     [](sim::Desktop& d, int i) {
         // Refusing keeps the Dock running, so every round's terminate reaches a running Dock and
         // is recorded.
         d.dock().setRefusesTerminate(true);
         // Changing autohide each round lets the preferences stored with each request tell the
         // rounds apart.
         d.dock().setAutoHideEnabled(i % 2 == 1);
         d.dock().terminate();
     },
     [](sim::Desktop& d) { return d.dock().terminationRequests().size(); },
     [](sim::Desktop& d, int i) {
         // Each request records the Dock's stored preferences at the moment it was made.
         return d.dock().terminationRequests().back().storedPreferences.at(QStringLiteral("autohide")) ==
                PrefValue(i % 2 == 1);
     }},
    {"PostedEvents", sim::PointerEvents::recordedEvents,
     [](sim::Desktop& d, int i) {
         auto& events = d.pointerEvents();
         // A mouse move at x = i, posted at the HID tap location.
         const EventRef event =
             events.createMouseEvent(nullptr, EventType::mouseMoved, Point{double(i), 0}, {});
         events.post(TapLocation::hid, *event);
     },
     [](sim::Desktop& d) { return d.pointerEvents().posted().size(); },
     [](sim::Desktop& d, int i) {
         return d.pointerEvents().posted().back().location == Point{double(i), 0};
     }},
};

INSTANTIATE_TEST_SUITE_P(Sim, SimRecords, ::testing::ValuesIn(recordCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SimDockLibrary, FollowsTheCurrentDesktop) {
    // The symbol table is read before any world exists, and the same pointer is called both inside
    // and after the world's life.
    const auto getTileSize =
        reinterpret_cast<GetTileSize>(sim::coreDockSymbols().at(QStringLiteral("CoreDockGetTileSize")));
    {
        // Creating a world makes its Dock the current one.
        plenthorn::testing::SimWorld world;
        world.desktop.dock().setTileSize(0.5f);
        EXPECT_EQ(sim::currentDock(), &world.desktop.dock());
        EXPECT_EQ(getTileSize(), 0.5f);
    }
    // Once the world is destroyed there is no current Dock, and the getter reads 0, as it does
    // while the Dock is down.
    EXPECT_EQ(sim::currentDock(), nullptr);
    EXPECT_EQ(getTileSize(), 0.0f);
}

} // namespace
