// The model's initial state, its settings in the user defaults and the setup edits.
#include "app/model_fixture.h"

#include <cmath>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {
// One launch scenario per row. The two optional flags are written to the defaults only when they
// hold a value, so `nullopt` leaves the key absent. The last three fields are the accessibility
// trust given to the simulated desktop, followed by the two answers the model must give.
struct LaunchCase {
    const char* name;
    std::optional<bool> hasLaunchedBefore;
    std::optional<bool> onboardingPending;
    bool trusted;
    bool needsOnboarding;
    bool presentsSettings;
};
} // namespace

// Only the "done, no permission" row expects the settings window: onboarding must be finished and
// trust missing. Onboarding is needed on a first launch or while OnboardingPending is stored.
TEST(AppModelLaunch, OnboardingAndSettingsWindowFollowTheStoredState) {
    const LaunchCase cases[] = {
        {"first launch", std::nullopt, std::nullopt, false, true, false},
        {"first launch, trusted", std::nullopt, std::nullopt, true, true, false},
        {"pending", true, true, false, true, false},
        {"done, no permission", true, std::nullopt, false, false, true},
        {"done, permission", true, std::nullopt, true, false, false},
    };
    for (const auto& c : cases) {
        // A fresh world per row keeps one row's defaults and trust from leaking into the next.
        ModelWorld w;
        if (c.hasLaunchedBefore)
            w.defaults.setValue(QStringLiteral("HasLaunchedBefore"), *c.hasLaunchedBefore);
        if (c.onboardingPending)
            w.defaults.setValue(QStringLiteral("OnboardingPending"), *c.onboardingPending);
        w.desktop.accessibility().setTrusted(c.trusted);
        // The defaults and trust are set before `make()`, so the model's first state is built from
        // them.
        AppModel& m = w.make();
        EXPECT_EQ(m.needsOnboarding(), c.needsOnboarding) << c.name;
        EXPECT_EQ(m.presentsSettingsOnLaunch(), c.presentsSettings) << c.name;
        // Every row ends with HasLaunchedBefore stored as true, including the first-launch rows
        // where the key was absent.
        EXPECT_TRUE(w.defaults.boolValue(QStringLiteral("HasLaunchedBefore"))) << c.name;
        EXPECT_EQ(m.isTrusted(), c.trusted) << c.name;
    }
}

TEST_F(ModelTest, SettingsReadTheirDefaultsAndWriteTheirKeys) {
    // "sepia" is not an appearance the model knows.
    w.defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("sepia"));
    w.defaults.setValue(QStringLiteral("RemembersDockStyle"), false);
    AppModel& m = w.make();
    // TholmEnabled was never written, so it reads as on by default.
    EXPECT_TRUE(m.isTholmEnabled());
    EXPECT_FALSE(m.remembersDockStyle());
    // The unknown string reads as `system` but stays stored untouched until the user picks an
    // appearance.
    EXPECT_EQ(m.appearance(), AppAppearance::system);
    EXPECT_EQ(w.defaults.stringValue(QStringLiteral("Appearance")), QStringLiteral("sepia"));

    // Choosing an appearance rewrites the key and also applies the matching system appearance:
    // `dark` becomes `darkAqua`.
    m.setAppearance(AppAppearance::dark);
    EXPECT_EQ(w.defaults.stringValue(QStringLiteral("Appearance")), QStringLiteral("dark"));
    EXPECT_EQ(w.desktop.application().appearance(), AppearanceName::darkAqua);

    int notified = 0;
    QObject::connect(&m, &AppModel::isTholmEnabledChanged, [&] { ++notified; });
    // Setting tholming to the value it already has neither notifies nor writes a key, so the unset
    // default stays unset.
    m.setTholmEnabled(true);
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(w.defaults.stored().contains(QStringLiteral("TholmEnabled")));
    // Only a real change notifies once and stores the value.
    m.setTholmEnabled(false);
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(w.defaults.boolValue(QStringLiteral("TholmEnabled")));

    m.setRemembersDockStyle(true);
    // `stored()` is the raw map, so this proves true was written explicitly rather than read from
    // a default.
    EXPECT_EQ(w.defaults.stored().value(QStringLiteral("RemembersDockStyle")), QVariant(true));

    m.completeOnboarding();
    EXPECT_FALSE(m.needsOnboarding());
    // Completing onboarding removes OnboardingPending rather than storing false.
    EXPECT_FALSE(w.defaults.value(QStringLiteral("OnboardingPending")).has_value());
}

// `launchAtLogin` reports what the login item says after each request, not what was asked. Pending
// approval leaves it off with no error. A registration error is surfaced as text. Only a clean
// registration turns it on.
TEST_F(ModelTest, LaunchAtLoginShowsWhatTheSystemReports) {
    AppModel& m = w.make();
    auto& item = w.desktop.loginItem();
    item.setApprovalRequired(true);
    m.setLaunchAtLogin(true);
    EXPECT_FALSE(m.launchAtLogin());
    EXPECT_TRUE(m.loginItemNeedsApproval());
    EXPECT_EQ(m.loginItemError(), std::nullopt);

    item.setApprovalRequired(false);
    item.setRegisterError(QStringLiteral("Operation not permitted"));
    m.setLaunchAtLogin(true);
    EXPECT_EQ(m.loginItemError(), QStringLiteral("Operation not permitted"));

    item.setRegisterError(std::nullopt);
    // Asking again once the error is gone also clears the reported error.
    m.setLaunchAtLogin(true);
    EXPECT_TRUE(m.launchAtLogin());
    EXPECT_EQ(m.loginItemError(), std::nullopt);
}

TEST_F(ModelTest, RenameTrimsAndForgetKeepsTheActiveSetup) {
    // The world starts with a third display that is then detached. The model has seen two display
    // sets, keeps a setup for each, and the current one is active.
    w.attach(3, {3840, 0, 1920, 1080});
    AppModel& m = w.started();
    w.desktop.displayWorld().detach(3);
    w.settle();
    ASSERT_EQ(m.setups().size(), 2u);
    const QUuid active = *m.activeSetupID();
    // The test does not rely on the order of the two setups.
    const QUuid other = m.setups()[0].id == active ? m.setups()[1].id : m.setups()[0].id;

    // Surrounding spaces and the newline are trimmed before storing.
    m.renameSetup(active, QStringLiteral("  Desk \n"));
    EXPECT_EQ(m.activeSetup()->customName, QStringLiteral("Desk"));
    // Concatenating both saved names gives "Desk". This shows the rename reached the file and only
    // one row carries it, whatever the file's order.
    EXPECT_EQ(w.savedSetups().at(0).customName.value_or(QString()) +
                  w.savedSetups().at(1).customName.value_or(QString()),
              QStringLiteral("Desk"));
    const auto before = m.setups();
    // An unknown id leaves every setup unchanged.
    m.renameSetup(QUuid::createUuid(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(m.setups(), before);
    // A name that trims to empty clears the custom name instead of storing an empty string.
    m.renameSetup(active, QStringLiteral("   "));
    EXPECT_EQ(m.activeSetup()->customName, std::nullopt);

    // Forgetting the active setup is refused, so both setups remain.
    m.forgetSetup(active);
    EXPECT_EQ(m.setups().size(), 2u);
    int notified = 0;
    QObject::connect(&m, &AppModel::setupsChanged, [&] { ++notified; });
    // Forgetting an unknown id removes nothing, yet `setupsChanged` is still emitted once.
    m.forgetSetup(QUuid::createUuid());
    EXPECT_EQ(notified, 1);
    m.forgetSetup(other);
    EXPECT_EQ(m.setups().size(), 1u);
    // A separate store reading the same files confirms the removal was saved, not only applied in
    // memory.
    SetupStore store(w.desktop.files(), w.desktop.wallClock(), w.log);
    EXPECT_EQ(store.load().size(), 1u);
}

TEST_F(ModelTest, TileSizeRoundsToWholePoints) {
    AppModel& m = w.make();
    struct Case {
        double fraction;
        double size;
    };
    // Fractions come back snapped to whole points. 0.3 returns as 34/112, while 0, 0.5 and 1 are
    // kept as given.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{0.3, 34.0 / 112}, Case{0.5, 0.5}}) {
        m.setTileSize(c.fraction);
        EXPECT_DOUBLE_EQ(m.dockStyle().tileSize, c.size) << c.fraction;
    }
    // Clearing the recorded calls makes the check below see only what the two no-op edits asked of
    // the Dock.
    w.desktop.dock().clearCoreDockCalls();
    m.setTileSize(0.5 + 0.001); // rounds to the current size: no call
    // Re-setting autohide to its current value makes no call either.
    m.setAutohide(m.dockStyle().autohide);
    EXPECT_TRUE(w.desktop.dock().coreDockCalls().empty());
    m.setTileSize(std::nan("")); // not a size: kept, and nothing is asked of the Dock
    EXPECT_DOUBLE_EQ(m.dockStyle().tileSize, 0.5);
    EXPECT_TRUE(w.desktop.dock().coreDockCalls().empty());
}

// A file edited by hand (or copied together from two) may repeat an id: each row must still act on its
// own setup, so every setup after the first of an id gets a new one, and the log says which.
TEST_F(ModelTest, SetupsSharingAnIdGetIdsOfTheirOwnAtLoad) {
    const QUuid shared = QUuid(QStringLiteral("{0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E}"));
    // Each row gets its own signature and name, so the rows stay distinguishable after their ids
    // change.
    std::vector<DisplaySetup> stored;
    for (const char* name : {"First", "Second", "Third"}) {
        DisplaySetup setup;
        setup.id = shared;
        setup.signature = QString::fromLatin1(name);
        setup.customName = QString::fromLatin1(name);
        setup.createdAt = setup.lastUsedAt = QDateTime(QDate(2025, 3, 14), QTime(9, 0), Qt::UTC);
        stored.push_back(setup);
    }
    // The file is written before the model starts, so the repeated ids are met at load.
    ASSERT_FALSE(SetupStore(w.desktop.files(), w.desktop.wallClock(), w.log).save(stored));
    AppModel& m = w.started();
    ASSERT_EQ(m.setups().size(), 4u); // and the connected displays' own
    // The first row keeps the shared id.
    EXPECT_EQ(m.setups()[0].id, shared);
    // A set of the four ids has four members only if every id differs.
    const QSet<QUuid> ids{m.setups()[0].id, m.setups()[1].id, m.setups()[2].id, m.setups()[3].id};
    EXPECT_EQ(ids.size(), 4);
    // Two log lines are expected, one for each of the later two rows that received a new id.
    EXPECT_EQ(w.log.messages(QStringLiteral("AppModel"))
                  .filter(QStringLiteral("repeated the id 0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E"))
                  .size(),
              2);

    const QUuid third = m.setups()[2].id;
    // Acting on the third row's new id touches only that row. The first, still holding the shared
    // id, keeps its name.
    m.renameSetup(third, QStringLiteral("Renamed"));
    EXPECT_EQ(m.setups()[0].customName, QStringLiteral("First"));
    EXPECT_EQ(m.setups()[2].customName, QStringLiteral("Renamed"));
    m.forgetSetup(third);
    ASSERT_EQ(m.setups().size(), 3u);
    EXPECT_EQ(m.setups()[0].customName, QStringLiteral("First"));
    EXPECT_EQ(m.setups()[1].customName, QStringLiteral("Second"));
    // The file follows the forget and is down to three rows.
    EXPECT_EQ(w.savedSetups().size(), 3u);
}
