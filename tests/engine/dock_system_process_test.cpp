// Loading the private Dock functions, finding the Dock's process and forcing it to restart.
#include "engine/dock_system_fixture.h"

#include <algorithm>
#include <thread>

using namespace plenthorn;
using plenthorn::testing::DockSystemTest;

namespace {

// The one error text expected when a single private function is missing; a missing library logs no
// error at all.
const QString unavailable = QStringLiteral("CoreDock functions unavailable; using preferences fallback");

// ---- Loading the table -------------------------------------------------------------------------

struct LoaderCase {
    const char* missing; // a symbol name, "library" for the whole library, or "" for none
    // Whether the whole table of six private functions is expected to load, and whether the
    // unavailable error is expected in the log.
    bool full;
    bool logged;
};

class Loader : public DockSystemTest, public ::testing::WithParamInterface<LoaderCase> {};

// One symbol, the whole library or nothing is taken away before the system is first used. The
// library must then be opened at most once, and zero times when it is gone.
TEST_P(Loader, AllOrNoneOnceForTheObject) {
    const LoaderCase& c = GetParam();
    const QString missing = QString::fromLatin1(c.missing);
    if (missing == QLatin1String("library"))
        removeCoreDock();
    else if (!missing.isEmpty())
        world.desktop.libraries().removeSymbol(sim::coreDockLibraryPath, missing);

    // Read before and after a getter, a private setter and apply, so none of these calls may
    // reload the table or turn a partial table into a full one.
    EXPECT_EQ(system.coreDock().isFull(), c.full);
    system.currentStyle();
    system.setAutohide(true);
    system.apply(DockStyle{DockEdge::left, 0.5, false});
    EXPECT_EQ(system.coreDock().isFull(), c.full);

    EXPECT_EQ(world.desktop.libraries().openCount(sim::coreDockLibraryPath),
              missing == QLatin1String("library") ? 0 : 1);
    EXPECT_EQ(world.log.messages(QStringLiteral("DockSystem"), LogLevel::error),
              c.logged ? QStringList{unavailable} : QStringList{});
    // A partial table is never used, not even the functions that were found.
    if (!c.full) {
        EXPECT_TRUE(dock().coreDockCalls().empty());
    }
}

// Each getter and setter is left out once in turn; a case is named after its missing symbol, or
// nothing_missing when the string is empty.
INSTANTIATE_TEST_SUITE_P(DockSystem, Loader,
                         ::testing::Values(LoaderCase{"", true, false}, LoaderCase{"library", false, false},
                                           LoaderCase{"CoreDockGetOrientationAndPinning", false, true},
                                           LoaderCase{"CoreDockSetOrientationAndPinning", false, true},
                                           LoaderCase{"CoreDockGetTileSize", false, true},
                                           LoaderCase{"CoreDockSetTileSize", false, true},
                                           LoaderCase{"CoreDockGetAutoHideEnabled", false, true},
                                           LoaderCase{"CoreDockSetAutoHideEnabled", false, true}),
                         [](const auto& test) {
                             const std::string missing = test.param.missing;
                             return missing.empty() ? std::string("nothing_missing") : missing;
                         });

// Eight threads ask for the table at once with one setter missing. Every thread must see the
// partial table, yet the library opens once and the error is logged once.
TEST_F(DockSystemTest, ConcurrentFirstUsesLoadOnce) {
    world.desktop.libraries().removeSymbol(sim::coreDockLibraryPath, QStringLiteral("CoreDockSetTileSize"));
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([this] { EXPECT_FALSE(system.coreDock().isFull()); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(world.desktop.libraries().openCount(sim::coreDockLibraryPath), 1);
    EXPECT_EQ(world.log.count(QStringLiteral("DockSystem"), LogLevel::error), 1);
}

// ---- The Dock's process ------------------------------------------------------------------------

TEST_F(DockSystemTest, DockApplicationFollowsTheProcess) {
    // The Dock is looked up afresh on each call: absent while it is down, and found with a new
    // process identifier after the simulated relaunch delay.
    const std::optional<RunningApplication> first = system.dockApplication();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->bundleIdentifier, QStringLiteral("com.apple.dock"));
    dock().exit();
    EXPECT_FALSE(system.dockApplication().has_value());
    world.executor.advance(dock().parameters().relaunchDelay);
    const std::optional<RunningApplication> relaunched = system.dockApplication();
    ASSERT_TRUE(relaunched.has_value());
    EXPECT_NE(relaunched->processIdentifier, first->processIdentifier);
    // Of several processes with the Dock's identifier, the first listed is the Dock.
    world.desktop.runningApplications().launch(QStringLiteral("com.apple.dock"),
                                               QStringLiteral("/Other/Dock.app"));
    // A second application launched with the same bundle identifier from another path must not
    // change the answer.
    EXPECT_EQ(system.dockApplication(), relaunched);
}

// The fallback writers store their change for the Dock's next launch even while it is down.
TEST_F(DockSystemTest, FallbackWritersWithoutADockStillStore) {
    // Without the library the writers use the preferences; the Dock is kept down, so only the
    // stored keys can carry the change.
    removeCoreDock();
    dock().setStaysDown(true);
    dock().exit();
    system.setEdge(DockEdge::left);
    system.setTileSize(1.0);
    EXPECT_EQ(store().value(sim::dockDomain, QStringLiteral("orientation")), PrefValue("left"));
    // A size of 1.0 is stored as 128 points, the top of the Dock's range.
    EXPECT_EQ(store().value(sim::dockDomain, QStringLiteral("tilesize")), PrefValue(128));
    dock().launch();
    // On its next launch the Dock reads the stored left as orientation code 3, the same code the
    // private setter sends for left.
    EXPECT_EQ(dock().orientation(), 3);
    EXPECT_EQ(dock().tileSize(), 1.0f);
}

// ---- forceRestartDock --------------------------------------------------------------------------

struct RestartCase {
    const char* label;
    // Whether the Dock should come back with auto-hide on.
    bool mask;
    // Whether the simulated Dock ignores the forced termination.
    bool refused;
    bool result;
    std::optional<PrefValue> storedAutohide; // afterwards
    bool comesBackHidden;
};

// Prints only the label, so failure messages name the case.
void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.label;
}

class ForceRestart : public DockSystemTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(ForceRestart, TerminatesTheDockAndMasksItOnRequest) {
    const RestartCase& c = GetParam();
    dock().setRefusesForceTerminate(c.refused);
    const ProcessId pid = *dock().processId();
    // Counts changes to the list of running applications; a real restart shows two, the exit and
    // the relaunch.
    int changes = 0;
    auto observation = world.desktop.runningApplications().observeChanges([&] { ++changes; });

    // The notice with the old pid and the single forced termination request are expected whether
    // or not the Dock complies.
    EXPECT_EQ(system.forceRestartDock(c.mask), c.result);

    EXPECT_EQ(world.log.messages(QStringLiteral("DockSystem"), LogLevel::notice),
              QStringList{QStringLiteral("Force-restarting the Dock (pid %1)").arg(pid)});
    EXPECT_EQ(store().value(sim::dockDomain, QStringLiteral("autohide")), c.storedAutohide);
    ASSERT_EQ(dock().terminationRequests().size(), 1u);
    EXPECT_TRUE(dock().terminationRequests()[0].force);
    if (c.mask) { // the mask was stored before the Dock was asked to go
        EXPECT_EQ(dock().terminationRequests()[0].storedPreferences.at(QStringLiteral("autohide")),
                  PrefValue(true));
    }

    // After two seconds the Dock is running in every case; only a restart that took place gives it
    // a new pid.
    world.executor.advance(seconds(2));
    ASSERT_TRUE(dock().isRunning());
    EXPECT_EQ(*dock().processId() != pid, c.result);
    EXPECT_EQ(changes, c.result ? 2 : 0); // gone, then back
    EXPECT_EQ(dock().autohide(), c.comesBackHidden);
}

// Without the mask, autohide is never written. When a masked restart is refused, autohide is
// stored back as false rather than removed, and the Dock keeps showing.
INSTANTIATE_TEST_SUITE_P(
    DockSystem, ForceRestart,
    ::testing::Values(RestartCase{"plain", false, false, true, std::nullopt, false},
                      RestartCase{"plain refused", false, true, false, std::nullopt, false},
                      RestartCase{"masked", true, false, true, PrefValue(true), true},
                      RestartCase{"masked refused", true, true, false, PrefValue(false), false}),
    [](const auto& test) {
        // Spaces in labels become underscores, so each label yields a valid test name.
        std::string name = test.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// With no Dock process there is nothing to log or terminate. Both calls return false before any
// log record or autohide write.
TEST_F(DockSystemTest, ForceRestartWithoutADockReportsFalseAndWritesNothing) {
    dock().setStaysDown(true);
    dock().exit();
    EXPECT_FALSE(system.forceRestartDock(true));
    EXPECT_FALSE(system.forceRestartDock(false));
    EXPECT_TRUE(world.log.records().empty());
    EXPECT_FALSE(store().value(sim::dockDomain, QStringLiteral("autohide")).has_value());
}

// The mask goes through the preferences even with the private functions at hand.
TEST_F(DockSystemTest, MaskedRestartUsesThePreferencesWithPrivateFunctions) {
    // Even with the full table loaded, the Dock sees no private call. After its relaunch, the
    // style reads auto-hide on.
    ASSERT_TRUE(system.coreDock().isFull());
    EXPECT_TRUE(system.forceRestartDock(true));
    EXPECT_TRUE(dock().coreDockCalls().empty());
    world.executor.advance(dock().parameters().relaunchDelay);
    EXPECT_TRUE(system.currentStyle().autohide);
}

} // namespace
