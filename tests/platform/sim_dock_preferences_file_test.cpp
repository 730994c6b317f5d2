// The simulated Dock's own settings kept in a file between runs: written once per burst of changes, in
// one checked step, and read back strictly.
#include "common/sim_fixture.h"
#include "platform/sim/dock_preferences_file.h"

using namespace plenthorn;
using plenthorn::testing::SimTest;

namespace {

// The keeper writes only this path; the tests seed it with put and read it back with contents.
const QString path = QStringLiteral("/data/Plenthorn/SimulatedDock.json");

class DockPreferencesFileTest : public SimTest {
protected:
    sim::DockProcess& dock() { return world.desktop.dock(); }
    sim::MemoryFiles& files() { return world.desktop.files(); }
    // Held by pointer so that a test can destroy it early. Its destruction is when a write that
    // failed is tried again, as the failed-write test shows.
    std::unique_ptr<sim::DockPreferencesFile> keeper = std::make_unique<sim::DockPreferencesFile>(
        world.executor, world.desktop.preferenceStore(), files(), path, world.log);
};

TEST_F(DockPreferencesFileTest, TheNextRunsDockComesBackWithTheSettingsOfThisOne) {
    dock().setOrientationAndPinning(3, 2);
    // In these tests a size of 0.5 is stored as 72, and a stored 100 reads back as 0.75. Both fit
    // 16 + 112 × size, so this fraction is stored as 50.25.
    dock().setTileSize(34.25f / 112);
    dock().setAutoHideEnabled(true);
    world.executor.runUntilIdle();
    // Each of the three setters changes a Dock setting, yet the write waits on the executor, so
    // draining it yields a single replace.
    EXPECT_EQ(files().replaceCount(), 1) << "one write for a burst of changes";

    auto decoded = sim::decodeDockPreferences(files().contents(path).value_or(QByteArray()));
    ASSERT_TRUE(std::holds_alternative<sim::PreferenceStore::Values>(decoded));
    VirtualExecutor clock;
    // A fresh desktop with its own clock, started from nothing but the decoded values, plays the
    // next run.
    sim::Desktop next(clock, std::get<sim::PreferenceStore::Values>(decoded));
    EXPECT_EQ(next.dock().orientation(), 3);
    EXPECT_FLOAT_EQ(next.dock().tileSize(), 34.25f / 112);
    EXPECT_TRUE(next.dock().autohide());
}

TEST_F(DockPreferencesFileTest, OnlyAChangeOfTheDocksSettingsIsWritten) {
    dock().setAutoHideEnabled(true);
    world.executor.runUntilIdle();
    // The spaces domain lies outside the Dock's settings, and setting autohide to the value it
    // already holds changes nothing, so neither step adds a replace.
    world.desktop.preferenceStore().write(sim::spacesDomain, QStringLiteral("spans-displays"),
                                          PrefValue(true));
    dock().setAutoHideEnabled(true); // as it is
    world.executor.runUntilIdle();
    EXPECT_EQ(files().replaceCount(), 1);
}

TEST_F(DockPreferencesFileTest, AFailedWriteIsLoggedAndTriedAgainWhenThisEnds) {
    files().put(path, "{\"autohide\": false}");
    // Every replace fails with this reason until clearFailures is called.
    files().failOperation(sim::MemoryFiles::Operation::replace, QStringLiteral("disk full"));
    dock().setAutoHideEnabled(true);
    world.executor.runUntilIdle();
    // The failed replace leaves the earlier file byte for byte, not a partly written one.
    EXPECT_EQ(files().contents(path), QByteArray("{\"autohide\": false}")) << "the old file stays whole";
    EXPECT_EQ(world.log.messages(QStringLiteral("Simulator")),
              QStringList{QStringLiteral("The simulated Dock's settings were not saved: disk full")});

    files().clearFailures();
    // Destroying the keeper makes it try the unsaved write again. Failures are cleared first so
    // that this attempt can succeed.
    keeper.reset();
    auto decoded = sim::decodeDockPreferences(files().contents(path).value_or(QByteArray()));
    ASSERT_TRUE(std::holds_alternative<sim::PreferenceStore::Values>(decoded));
    EXPECT_EQ(std::get<sim::PreferenceStore::Values>(decoded).at(QStringLiteral("autohide")),
              PrefValue(true));
}

TEST(DockPreferencesDecoding, AFileThatIsNotTheDocksSettingsIsRefusedWhole) {
    struct Case {
        const char* bytes;
        const char* error;
    };
    // The orientation must be a known name: both the name "top" and the number 3 are refused. The
    // last case refuses the whole file over one bad value, though its orientation is valid.
    const Case cases[] = {
        {"", "not JSON"},
        {"[\"left\"]", "not a JSON object"},
        {"{\"orientation\": \"top\"}", "\"orientation\" is not a usable value"},
        {"{\"orientation\": 3}", "\"orientation\" is not a usable value"},
        {"{\"tilesize\": 500}", "\"tilesize\" is not a usable value"},
        {"{\"tilesize\": \"48\"}", "\"tilesize\" is not a usable value"},
        {"{\"autohide\": 1, \"orientation\": \"left\"}", "\"autohide\" is not a usable value"},
    };
    for (const Case& c : cases) {
        const auto decoded = sim::decodeDockPreferences(c.bytes);
        ASSERT_TRUE(std::holds_alternative<QString>(decoded)) << c.bytes;
        // Only the start of the message is checked, so it may go on with more detail.
        EXPECT_TRUE(std::get<QString>(decoded).startsWith(QLatin1String(c.error))) << c.bytes;
    }
    // Keys that are not Dock settings are dropped, not refused, so the result holds autohide
    // alone.
    const auto other = sim::decodeDockPreferences("{\"autohide\": true, \"persistent-apps\": []}");
    ASSERT_TRUE(std::holds_alternative<sim::PreferenceStore::Values>(other));
    EXPECT_EQ(std::get<sim::PreferenceStore::Values>(other),
              (sim::PreferenceStore::Values{{QStringLiteral("autohide"), PrefValue(true)}}));
}

} // namespace
