/*
 * Tests Updater against a simulated update framework on virtual time. The fixture builds each
 * Updater over in-memory defaults, the framework, the desktop application and the virtual
 * executor, and counts its two change signals. Tests drive the framework's callbacks and check the
 * pending update, the two stored keys and the settings revision. These callbacks cover found
 * updates, no update, user choices, finished cycles and install on quit. Some values reach the
 * updater only as tasks on the main executor, so several checks are made both before and after
 * runUntilIdle.
 */
#include "app/updater.h"
#include "support/memory_user_defaults.h"

#include "common/sim_fixture.h"

#include <thread>

using namespace plenthorn;
using Pending = Updater::Pending;

namespace {

class UpdaterTest : public plenthorn::testing::SimTest {
protected:
    MemoryUserDefaults defaults;
    // Members are initialised in declaration order, so defaults and this framework reference must
    // come before updater, whose initialiser reads both through makeUpdater.
    sim::UpdateFramework& framework = world.desktop.updateFramework();
    std::unique_ptr<Updater> updater = makeUpdater(QStringLiteral("41"));
    int pendingChanges = 0;
    int canCheckChanges = 0;

    // Each Updater made here adds to the same two counters, so replacing updater keeps counting
    // into pendingChanges and canCheckChanges.
    std::unique_ptr<Updater> makeUpdater(const QString& runningBuild) {
        auto made = std::make_unique<Updater>(defaults, framework, world.desktop.application(),
                                              world.executor, runningBuild);
        QObject::connect(made.get(), &Updater::pendingChanged, [this] { ++pendingChanges; });
        QObject::connect(made.get(), &Updater::canCheckForUpdatesChanged, [this] { ++canCheckChanges; });
        return made;
    }
    // Draining the executor after start lets the values that start hands over, such as the
    // can-check flag, arrive before the test looks.
    void startAndSettle() {
        updater->start();
        world.executor.runUntilIdle();
    }
    // Takes QVariants so a test can store values of any type, not only strings.
    void storeKeys(const QVariant& version, const QVariant& build) {
        defaults.setValue(Updater::pendingVersionKey, version);
        defaults.setValue(Updater::pendingBuildKey, build);
    }
    // The stored version and build, or none when both keys are absent.
    std::optional<std::pair<QString, QString>> storedKeys() const {
        const auto version = defaults.stored().value(Updater::pendingVersionKey);
        const auto build = defaults.stored().value(Updater::pendingBuildKey);
        // A mismatch fails the test, but the result still follows the version key alone.
        EXPECT_EQ(version.isValid(), build.isValid()) << "the keys go together";
        if (!version.isValid())
            return std::nullopt;
        return std::pair{version.toString(), build.toString()};
    }
};

using Keys = std::optional<std::pair<QString, QString>>;
// Builds an expected value in the same shape storedKeys returns.
Keys keys(const char* version, const char* build) {
    return std::pair{QString::fromUtf8(version), QString::fromUtf8(build)};
}

// Worked cases: "+42" against "-7" restores, since both parse and 42 is newer. The largest signed
// 64-bit value against one less restores, while one past that largest value is refused. A leading
// space, a letter, an empty text, a missing key or a non-string value refuses, as does an
// unparsable running build.
TEST_F(UpdaterTest, RestoresAStoredUpdateOnlyWhileTheRunningBuildIsOlder) {
    const QVariant absent;
    const struct {
        QVariant version;
        QVariant build;
        const char* running;
        bool restored;
    } cases[] = {
        {"1.4", "42", "41", true},
        {"1.4", "42", "42", false},
        {"1.4", "42", "43", false},
        {"1.4", "+42", "-7", true},
        {"1.4", "9223372036854775807", "9223372036854775806", true},
        {"1.4", "9223372036854775808", "41", false},
        {"1.4", "4a2", "41", false},
        {"1.4", " 42", "41", false},
        {"1.4", "", "41", false},
        {absent, "42", "41", false},
        {"1.4", absent, "41", false},
        {"1.4", 42, "41", false}, // not a string
        {"1.4", "42", "4l", false},
        {"1.4", "42", "", false},
    };
    // Each case starts from no keys, writes only the valid ones, and builds a fresh updater for
    // that running build.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build.toString().toStdString() + " against " + c.running);
        defaults.remove(Updater::pendingVersionKey);
        defaults.remove(Updater::pendingBuildKey);
        if (c.version.isValid())
            defaults.setValue(Updater::pendingVersionKey, c.version);
        if (c.build.isValid())
            defaults.setValue(Updater::pendingBuildKey, c.build);
        updater = makeUpdater(QString::fromUtf8(c.running));
        updater->restorePending();
        if (c.restored) {
            EXPECT_EQ(updater->pending(), Pending::available(QStringLiteral("1.4")));
            // The build key stays as it was written, so "+42" is expected back as "+42", not
            // normalised.
            EXPECT_EQ(storedKeys(), keys("1.4", c.build.toString().toUtf8().constData()));
        } else {
            EXPECT_EQ(updater->pending(), std::nullopt);
            // A refused update also removes whichever of the two keys had been stored.
            EXPECT_EQ(storedKeys(), std::nullopt);
        }
    }
}

TEST_F(UpdaterTest, StartsTheFrameworkOnceAndMirrorsTheCanCheckFlagThroughTheMainExecutor) {
    storeKeys("1.4", "42");
    EXPECT_EQ(updater->controller(), nullptr);
    updater->start();
    ASSERT_NE(updater->controller(), nullptr);
    // Keys stored before start are restored by start itself.
    EXPECT_EQ(updater->pending(), Pending::available(QStringLiteral("1.4")));
    EXPECT_TRUE(framework.isUpdaterStarted());
    // Start bumps the settings revision once, from 0 to 1.
    EXPECT_EQ(updater->settingsRevision(), 1);
    EXPECT_FALSE(updater->canCheckForUpdates()) << "the value is handed over, not stored inline";
    world.executor.runUntilIdle();
    EXPECT_TRUE(updater->canCheckForUpdates());

    auto* controller = updater->controller();
    // A second start changes nothing. It keeps the same controller, one created controller, one
    // observer, revision 1 and a single can-check notification.
    updater->start();
    world.executor.runUntilIdle();
    EXPECT_EQ(updater->controller(), controller);
    EXPECT_EQ(framework.controllersCreated(), 1);
    EXPECT_EQ(framework.updater().observerCount(), 1);
    EXPECT_EQ(updater->settingsRevision(), 1);
    EXPECT_EQ(canCheckChanges, 1);
}

// The flag is set three times from a plain thread. Each change is posted to the main executor
// rather than applied on that thread.
TEST_F(UpdaterTest, CanCheckChangesFromAnotherThreadArriveInOrderOnTheMainExecutor) {
    startAndSettle();
    canCheckChanges = 0;
    std::thread other([this] {
        framework.updater().setCanCheckForUpdates(false);
        framework.updater().setCanCheckForUpdates(true);
        framework.updater().setCanCheckForUpdates(false);
    });
    other.join();
    // Before draining, the updater still shows the true value from startup.
    EXPECT_TRUE(updater->canCheckForUpdates());
    world.executor.runUntilIdle();
    EXPECT_FALSE(updater->canCheckForUpdates());
    EXPECT_EQ(canCheckChanges, 3) << "every value arrives, in order";
}

TEST_F(UpdaterTest, FlagNotificationsDoNothingOnceTheUpdaterIsGone) {
    startAndSettle();
    // The change is posted but not run before the updater is destroyed.
    framework.updater().setCanCheckForUpdates(false); // handed over, not yet run
    updater.reset();
    // The already posted task still runs once after the reset. Destruction has removed the
    // framework observer and controller, so nothing is left for it to update.
    EXPECT_EQ(world.executor.runUntilIdle(), 1);
    EXPECT_EQ(framework.updater().observerCount(), 0);
    EXPECT_FALSE(framework.hasController());
    framework.updater().setCanCheckForUpdates(true);
    // With no observer left, a further flag change posts no task at all.
    EXPECT_EQ(world.executor.runUntilIdle(), 0);
}

TEST_F(UpdaterTest, AFoundUpdateNeverReplacesTheSameVersionReadyToInstall) {
    startAndSettle();
    // Scheduling install on quit is expected to return false and request no immediate install. It
    // turns the pending update into readyToInstall and stores its keys.
    EXPECT_EQ(framework.scheduleInstallOnQuit({"1.4", "42"}), false);
    EXPECT_EQ(framework.immediateInstallRequests(), 0);
    EXPECT_EQ(updater->pending(), Pending::readyToInstall(QStringLiteral("1.4")));
    EXPECT_EQ(storedKeys(), keys("1.4", "42"));

    pendingChanges = 0;
    // A found update of the same version as the one ready to install is ignored entirely. The keys
    // keep build 42 and no signal is emitted.
    framework.findUpdate({"1.4", "43"});
    EXPECT_EQ(updater->pending(), Pending::readyToInstall(QStringLiteral("1.4")));
    EXPECT_EQ(storedKeys(), keys("1.4", "42"));
    EXPECT_EQ(pendingChanges, 0);

    // A different version replaces the ready one as available, rewrites both keys and signals
    // once.
    framework.findUpdate({"1.5", "44"});
    EXPECT_EQ(updater->pending(), Pending::available(QStringLiteral("1.5")));
    EXPECT_EQ(storedKeys(), keys("1.5", "44"));
    EXPECT_EQ(pendingChanges, 1);
}

TEST_F(UpdaterTest, AFoundUpdateAgainRewritesTheKeysButNotifiesOnlyOnChange) {
    startAndSettle();
    // The second find of 1.4 rewrites the build key to 43, but the pending value is unchanged, so
    // only the first find signals.
    framework.findUpdate({"1.4", "42"});
    framework.findUpdate({"1.4", "43"});
    EXPECT_EQ(updater->pending(), Pending::available(QStringLiteral("1.4")));
    EXPECT_EQ(storedKeys(), keys("1.4", "43"));
    EXPECT_EQ(pendingChanges, 1);
}

TEST_F(UpdaterTest, NoUpdateFoundClearsThePendingUpdateAndItsKeys) {
    startAndSettle();
    EXPECT_EQ(framework.scheduleInstallOnQuit({"1.4", "42"}), false);
    // Even with an error message and a ready-to-install update, reporting no update clears both
    // the pending value and the keys.
    framework.reportNoUpdate({QStringLiteral("The feed could not be read.")});
    EXPECT_EQ(updater->pending(), std::nullopt);
    EXPECT_EQ(storedKeys(), std::nullopt);
}

TEST_F(UpdaterTest, OnlySkippingClearsThePendingUpdateAndEveryChoiceBumpsTheRevision) {
    startAndSettle();
    const struct {
        UpdateChoice choice;
        bool keeps;
    } cases[] = {
        {UpdateChoice::install, true},
        {UpdateChoice::dismiss, true},
        {static_cast<UpdateChoice>(7), true},
        {UpdateChoice::skip, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        // Every round starts by finding 1.4 again, so each choice acts on a fresh available
        // update.
        framework.findUpdate({"1.4", "42"});
        const auto revision = updater->settingsRevision();
        framework.reportUserChoice(c.choice, {"1.4", "42"}, UpdateState{true});
        EXPECT_EQ(updater->settingsRevision(), revision + 1);
        EXPECT_EQ(updater->pending().has_value(), c.keeps);
        EXPECT_EQ(storedKeys().has_value(), c.keeps);
    }
}

TEST_F(UpdaterTest, EveryFinishedCycleBumpsTheRevisionAndChangesNothingElse) {
    startAndSettle();
    framework.findUpdate({"1.4", "42"});
    framework.finishUpdateCycle(UpdateCheck::updatesInBackground);
    framework.finishUpdateCycle(UpdateCheck::updates, UpdateError{QStringLiteral("offline")});
    // Start gives revision 1 and each finished cycle adds one, including a failed one. The found
    // update itself adds none.
    EXPECT_EQ(updater->settingsRevision(), 3);
    EXPECT_EQ(updater->pending(), Pending::available(QStringLiteral("1.4")));
}

TEST_F(UpdaterTest, AutomaticSettingsReadFalseWithoutAControllerAndEveryWriteBumpsTheRevision) {
    // Without a controller the setters only bump the revision. The getters read false even though
    // the framework's check flag is true.
    updater->setAutomaticallyChecksForUpdates(false);
    updater->setAutomaticallyDownloadsUpdates(true);
    EXPECT_EQ(updater->settingsRevision(), 2);
    EXPECT_TRUE(framework.updater().automaticallyChecksForUpdates()) << "not passed on without a controller";
    EXPECT_FALSE(framework.updater().automaticallyDownloadsUpdates());
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
    EXPECT_FALSE(updater->automaticallyDownloadsUpdates());

    startAndSettle();
    EXPECT_TRUE(updater->automaticallyChecksForUpdates());
    // After start the getters read the framework. Start made the revision 3, and each of these
    // three writes adds one even when the value is unchanged, giving 6.
    updater->setAutomaticallyDownloadsUpdates(true);
    updater->setAutomaticallyDownloadsUpdates(true);
    updater->setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(updater->settingsRevision(), 6);
    EXPECT_TRUE(framework.updater().automaticallyDownloadsUpdates());
    EXPECT_TRUE(updater->automaticallyDownloadsUpdates());
    EXPECT_FALSE(framework.updater().automaticallyChecksForUpdates());
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
}

TEST_F(UpdaterTest, LetsTheStandardInterfaceShowUpdatesAndActivatesTheAppInANewTask) {
    startAndSettle();
    EXPECT_EQ(framework.askSupportsGentleReminders(), true);
    EXPECT_EQ(framework.askShouldShowScheduledUpdate({"1.4", "42"}, false), true);
    EXPECT_EQ(framework.askShouldShowScheduledUpdate({"1.4", "42"}, true), true);
    // Activating the application is posted as a new executor task, so no activation shows until
    // the executor runs.
    framework.announceShowingUpdate(true, {"1.4", "42"}, UpdateState{false});
    EXPECT_EQ(world.desktop.application().activations(), 0);
    world.executor.runUntilIdle();
    EXPECT_EQ(world.desktop.application().activations(), 1);
}

TEST_F(UpdaterTest, AUserAskedCheckRunsACycleThatFindsOrClearsTheUpdate) {
    startAndSettle();
    framework.setPublishedUpdate(UpdateItem{"1.5", "50"});
    updater->controller()->checkForUpdates();
    world.executor.runUntilIdle();
    // While the check is running, the can-check flag reads false.
    EXPECT_FALSE(updater->canCheckForUpdates());
    // Advancing by the simulated check duration finishes the cycle. It stores 1.5, bumps the
    // revision from 1 to 2, re-enables checking, activates the app once and records a check date.
    world.executor.advance(sim::UpdateFramework::Parameters{}.checkDuration);
    world.executor.runUntilIdle();
    EXPECT_EQ(updater->pending(), Pending::available(QStringLiteral("1.5")));
    EXPECT_EQ(storedKeys(), keys("1.5", "50"));
    EXPECT_EQ(updater->settingsRevision(), 2);
    EXPECT_TRUE(updater->canCheckForUpdates());
    EXPECT_EQ(world.desktop.application().activations(), 1);
    EXPECT_TRUE(framework.updater().lastUpdateCheckDate().has_value());

    framework.setPublishedUpdate(std::nullopt);
    updater->controller()->checkForUpdates();
    // No runUntilIdle comes before this advance. The expectations below show the second cycle,
    // with nothing published, completes within advance and clears the update.
    world.executor.advance(sim::UpdateFramework::Parameters{}.checkDuration);
    EXPECT_EQ(updater->pending(), std::nullopt);
    EXPECT_EQ(storedKeys(), std::nullopt);
    EXPECT_EQ(framework.checkActions(), 2);
}

} // namespace

// The framework keeps its automatic settings in the application's defaults, so a relaunch (a new
// framework and updater on the same defaults) finds them as the user left them.
TEST_F(UpdaterTest, TheAutomaticSettingsComeBackAfterARelaunch) {
    // The framework writes its automatic settings into the same defaults the updater uses.
    framework.updater().keepSettingsIn(defaults);
    startAndSettle();
    EXPECT_TRUE(updater->automaticallyChecksForUpdates()) << "the framework's own defaults";
    EXPECT_FALSE(updater->automaticallyDownloadsUpdates());
    updater->setAutomaticallyChecksForUpdates(false);
    updater->setAutomaticallyDownloadsUpdates(true);
    // Each setter is written through to defaults under the simulated updater's own keys.
    EXPECT_EQ(defaults.stored().value(sim::SimulatedUpdater::automaticChecksKey), false);
    EXPECT_EQ(defaults.stored().value(sim::SimulatedUpdater::automaticDownloadsKey), true);

    // The first updater is destroyed before the relaunch, so only one updater observes the
    // defaults. The new framework and updater then read them back on start.
    updater.reset();
    sim::UpdateFramework relaunched(world.executor);
    relaunched.updater().keepSettingsIn(defaults);
    Updater again(defaults, relaunched, world.desktop.application(), world.executor, QStringLiteral("41"));
    again.start();
    EXPECT_FALSE(again.automaticallyChecksForUpdates());
    EXPECT_TRUE(again.automaticallyDownloadsUpdates());
}
