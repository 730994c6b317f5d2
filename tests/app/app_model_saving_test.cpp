// What could not be saved is kept, shown and tried again: after 5 s, then twice as long each time up
// to 5 min, at the next change, and once more at quit; it stops showing once a save works.
#include "app/model_fixture.h"

#include <gmock/gmock.h>

using namespace plenthorn;
using namespace plenthorn::testing;
using Operation = sim::MemoryFiles::Operation;

namespace {

class SavingTest : public ModelTest {
protected:
    sim::MemoryFiles& files() { return w.desktop.files(); }
    QUuid active() const { return *w.model->activeSetupID(); }
    std::optional<QString> savedName() { return w.savedSetups().front().customName; }
};

} // namespace

TEST_F(SavingTest, AFailedSetupsSaveShowsUntilARetryWritesTheNewestList) {
    AppModel& m = w.started();
    int changes = 0;
    QObject::connect(&m, &AppModel::unsavedChanged, [&] { ++changes; });
    files().failOperation(Operation::replace, QStringLiteral("No space left on device"));
    m.renameSetup(active(), QStringLiteral("Desk"));
    w.executor.runUntilIdle(); // the outcome comes back from the writer
    EXPECT_EQ(m.setups().front().customName, QStringLiteral("Desk")) << "the list is kept as it is";
    EXPECT_EQ(m.unsaved().setups, QStringLiteral("No space left on device"));
    EXPECT_EQ(changes, 1);

    w.executor.advance(seconds(5));                    // the first retry fails too
    m.renameSetup(active(), QStringLiteral("Desk 2")); // so does the next change
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(savedName(), std::nullopt);

    files().clearFailures();
    w.executor.advance(seconds(9.9));
    EXPECT_TRUE(m.unsaved().any()) << "the second retry waits 10 s";
    w.executor.advance(seconds(0.1));
    EXPECT_FALSE(m.unsaved().any());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(savedName(), QStringLiteral("Desk 2"));
    EXPECT_THAT(w.log.messages(QStringLiteral("SetupStore"), LogLevel::error),
                ::testing::Each(QStringLiteral("Could not save setups: No space left on device")));
}

// 5, 10, 20, 40, 80, 160, 300, 300 s; a save that works starts again at 5 s.
TEST_F(SavingTest, RetriesBackOffToFiveMinutesAndStartOverAfterASuccess) {
    AppModel& m = w.started();
    files().failOperation(Operation::createFolders, QStringLiteral("read-only file system"));
    m.renameSetup(active(), QStringLiteral("Desk"));
    const int before = static_cast<int>(w.log.messages(QStringLiteral("SetupStore")).size());
    const auto failuresAfter = [&](double s) {
        w.executor.advance(seconds(s));
        return static_cast<int>(w.log.messages(QStringLiteral("SetupStore")).size()) - before;
    };
    int expected = 0;
    for (const double wait : {5, 10, 20, 40, 80, 160, 300, 300}) {
        EXPECT_EQ(failuresAfter(wait - 0.01), expected) << wait;
        EXPECT_EQ(failuresAfter(0.01), ++expected) << wait;
    }
    files().clearFailures();
    w.executor.advance(seconds(300));
    EXPECT_EQ(savedName(), QStringLiteral("Desk"));

    files().failOperation(Operation::replace, QStringLiteral("disk full"));
    m.renameSetup(active(), QStringLiteral("Office"));
    files().clearFailures();
    w.executor.advance(seconds(5));
    EXPECT_EQ(savedName(), QStringLiteral("Office"));
}

TEST_F(SavingTest, WhatIsStillUnsavedIsTriedOnceMoreAtQuit) {
    AppModel& m = w.started();
    files().failOperation(Operation::replace, QStringLiteral("disk full"));
    w.defaults.failSaves(QStringLiteral("Plenthorn.conf is not a folder"));
    m.renameSetup(active(), QStringLiteral("Desk"));
    m.setAppearance(AppAppearance::dark);
    EXPECT_EQ(m.unsaved().settings, QStringLiteral("Plenthorn.conf is not a folder"));
    files().clearFailures();
    w.defaults.failSaves(std::nullopt);
    m.stop();
    EXPECT_EQ(savedName(), QStringLiteral("Desk"));
    EXPECT_FALSE(m.unsaved().any());
}

// Settings that did not reach their file are written again with the next setting, or by the retry.
TEST_F(SavingTest, AFailedSettingShowsUntilItIsSaved) {
    AppModel& m = w.started();
    w.defaults.failSaves(QStringLiteral("read-only"));
    m.setTholmEnabled(false);
    EXPECT_EQ(m.unsaved().settings, QStringLiteral("read-only"));
    EXPECT_FALSE(m.unsaved().setups);
    w.executor.advance(seconds(5));
    EXPECT_TRUE(m.unsaved().any());
    w.defaults.failSaves(std::nullopt);
    m.setRemembersDockStyle(false);
    EXPECT_FALSE(m.unsaved().any());
    EXPECT_EQ(w.defaults.stored().value(QStringLiteral("TholmEnabled")), false);
}

// A failure while the model is made (the first-launch keys) shows from the start and is retried.
TEST_F(SavingTest, ASettingThatFailedBeforeTheStartIsRetriedOnceStarted) {
    w.defaults.failSaves(QStringLiteral("read-only"));
    AppModel& m = w.make();
    EXPECT_EQ(m.unsaved().settings, QStringLiteral("read-only"));
    w.defaults.failSaves(std::nullopt);
    w.executor.advance(seconds(60));
    EXPECT_TRUE(m.unsaved().any()) << "nothing runs before the start";
    m.start();
    w.executor.advance(seconds(5));
    EXPECT_FALSE(m.unsaved().any());
}

// Settings whose file cannot be read last the run: shown from the start with the reason, never retried.
TEST_F(SavingTest, SettingsKeptForThisRunOnlyAreShownAndNotRetried) {
    w.defaults.keepForThisRunOnly(QStringLiteral("/c/Plenthorn.conf is a folder"));
    AppModel& m = w.make();
    m.start();
    EXPECT_EQ(m.unsaved().settingsThisRunOnly, QStringLiteral("/c/Plenthorn.conf is a folder"));
    EXPECT_TRUE(m.unsaved().showsNotice());
    EXPECT_FALSE(m.unsaved().any()) << "nothing to try again";
    m.setAppearance(AppAppearance::dark);
    w.executor.advance(seconds(600));
    EXPECT_EQ(m.appearance(), AppAppearance::dark);
    EXPECT_TRUE(m.unsaved().showsNotice());
}

// Whoever writes to the defaults (here the update framework's settings), a failure shows at once.
TEST_F(SavingTest, AFailedWriteOfAnotherWriterShows) {
    AppModel& m = w.started();
    w.defaults.failSaves(QStringLiteral("read-only"));
    w.defaults.setValue(QStringLiteral("AutomaticallyChecksForUpdates"), false);
    EXPECT_EQ(m.unsaved().settings, QStringLiteral("read-only"));
    w.defaults.failSaves(std::nullopt);
    w.executor.advance(seconds(5));
    EXPECT_FALSE(m.unsaved().any());
}

// Before a quit the user asked for, the last try may fail and the user stay: the retries go on. At the
// quit itself what still fails is logged as lost, once per kind.
TEST_F(SavingTest, TheTryBeforeQuittingKeepsRetryingAndTheQuitLogsWhatIsLost) {
    AppModel& m = w.started();
    files().failOperation(Operation::replace, QStringLiteral("No space left on device"));
    w.defaults.failSaves(QStringLiteral("read-only file system"));
    m.renameSetup(active(), QStringLiteral("Desk"));
    m.setAppearance(AppAppearance::dark);
    EXPECT_FALSE(m.saveBeforeQuitting());
    EXPECT_FALSE(m.saveBeforeQuitting()) << "each try writes again";
    w.defaults.failSaves(std::nullopt);
    w.executor.advance(seconds(5));
    EXPECT_FALSE(m.unsaved().settings) << "the retries went on";
    EXPECT_TRUE(m.unsaved().setups);

    w.defaults.failSaves(QStringLiteral("read-only file system"));
    m.setTholmEnabled(false);
    m.stop();
    EXPECT_THAT(
        w.log.messages(QStringLiteral("AppModel"), LogLevel::error),
        ::testing::ElementsAre(
            QStringLiteral("Quitting without saving the changes to the setups: No space left on device"),
            QStringLiteral("Quitting without saving the changes to the settings: read-only file system")));

    files().clearFailures();
    w.defaults.failSaves(std::nullopt);
    EXPECT_TRUE(m.saveBeforeQuitting());
    EXPECT_EQ(savedName(), QStringLiteral("Desk"));
}

namespace {

class HeldSavingTest : public SavingTest {
protected:
    HeldBackground held;
    void SetUp() override { w.modelBackground = &held; }
};

} // namespace

// The file is read off the main thread: until its setups are in, no refresh resolves the displays
// and nothing is written, so a slow load never ends as a file with fewer setups.
TEST_F(HeldSavingTest, NothingIsResolvedOrWrittenBeforeTheSetupsAreIn) {
    const std::vector<DisplaySetup> before = [&] {
        AppModel& first = w.started();
        held.releaseAll();
        w.executor.runUntilIdle();
        first.renameSetup(active(), QStringLiteral("Desk"));
        first.stop();
        return w.savedSetups();
    }();
    ASSERT_EQ(before.size(), 1u);
    w.executor.discardAll();
    w.model.reset();
    const int writes = files().replaceCount();

    AppModel& m = w.make();
    m.start();
    w.desktop.notifications().post(notifications::screenParametersChanged);
    w.settle();
    m.forgetSetup(before.front().id);
    EXPECT_EQ(m.activeSetupID(), std::nullopt);
    EXPECT_EQ(files().replaceCount(), writes);

    held.releaseAll(); // the load
    w.executor.runUntilIdle();
    EXPECT_EQ(m.activeSetupID(), before.front().id);
    held.releaseAll(); // the save of the refresh
    EXPECT_EQ(w.savedSetups().size(), 1u);
    EXPECT_EQ(savedName(), QStringLiteral("Desk"));
}

// A quit while a save still waits for the writer writes it before the program ends.
TEST_F(HeldSavingTest, AQuitWritesTheSaveThatStillWaits) {
    AppModel& m = w.started();
    held.releaseAll();
    w.executor.runUntilIdle();
    held.releaseAll();
    m.renameSetup(active(), QStringLiteral("Desk"));
    EXPECT_EQ(savedName(), std::nullopt);
    m.stop();
    EXPECT_EQ(savedName(), QStringLiteral("Desk"));
    EXPECT_FALSE(m.unsaved().any());
}

// A setups file that cannot be read is set aside, and the model says where and why: the user's named
// setups do not vanish without a word. Nothing is tried again and nothing is lost at a quit.
TEST_F(SavingTest, ASetupsFileSetAsideAtLaunchIsShownWithItsNewName) {
    const QString path = QStringLiteral("/home/user/.local/share/Plenthorn/Setups.json");
    files().put(path, "{ not setups");
    AppModel& m = w.started();
    ASSERT_TRUE(m.unsaved().setupsFileUnusable.has_value());
    const UnusableSetupsFile& unusable = *m.unsaved().setupsFileUnusable;
    EXPECT_EQ(unusable.path, path);
    EXPECT_FALSE(unusable.reason.isEmpty());
    ASSERT_TRUE(unusable.keptAs.has_value());
    EXPECT_EQ(files().contents(*unusable.keptAs), QByteArray("{ not setups"));
    EXPECT_TRUE(m.unsaved().showsNotice());
    EXPECT_FALSE(m.unsaved().any()) << "nothing to try again";
    EXPECT_TRUE(m.saveBeforeQuitting());
}

// On a full disk, a launch that only stamps the setup with its time of use (and a first-launch flag
// that already holds) leaves nothing of the user's to lose: quitting asks nothing. The failures stay
// known and are retried; a change the user makes is asked about.
TEST_F(SavingTest, QuittingAsksOnlyAboutTheUsersOwnChanges) {
    w.started();
    w.settle();
    w.model->stop();
    w.model.reset();
    const auto before = w.savedSetups();
    ASSERT_EQ(before.size(), 1u);

    files().failOperation(Operation::replace, QStringLiteral("No space left on device"));
    w.defaults.failSaves(QStringLiteral("No space left on device"));
    w.settle(seconds(60));
    AppModel& m = w.started();
    w.settle();
    EXPECT_NE(m.setups().front().lastUsedAt, before.front().lastUsedAt);
    EXPECT_EQ(m.unsaved().setups, QStringLiteral("No space left on device")) << "the time stamp is not saved";
    EXPECT_FALSE(m.unsaved().settings) << "nothing rewrites a setting with its own value";
    EXPECT_TRUE(m.saveBeforeQuitting());
    EXPECT_FALSE(m.unsavedUserChanges().any());

    m.renameSetup(active(), QStringLiteral("Desk"));
    EXPECT_FALSE(m.saveBeforeQuitting());
    EXPECT_EQ(m.unsavedUserChanges().setups, QStringLiteral("No space left on device"));
    m.renameSetup(active(), QString()); // back to what the file holds
    EXPECT_TRUE(m.saveBeforeQuitting());
    m.setAppearance(AppAppearance::dark);
    EXPECT_FALSE(m.saveBeforeQuitting());
    EXPECT_EQ(m.unsavedUserChanges().settings, QStringLiteral("No space left on device"));
}
