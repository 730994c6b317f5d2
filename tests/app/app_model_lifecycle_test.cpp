// Start, the display refresh and its bursts, reconciling the guard and the permission timer.
#include "app/model_fixture.h"

using namespace plenthorn;
using namespace plenthorn::testing;

TEST_F(ModelTest, StartResolvesASetupGuardsTheOtherDisplayAndRunsOnce) {
    AppModel& m = w.started();
    EXPECT_EQ(m.displays().size(), 2u);
    ASSERT_TRUE(m.activeSetup().has_value());
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Created setup ") + m.activeSetup()->displayName()));
    EXPECT_TRUE(m.edgeGuard().isRunning());
    EXPECT_FALSE(m.edgeGuard().plan().zones.empty());
    EXPECT_EQ(m.permissionTimerInterval(), seconds(5.0));
    m.start();
    EXPECT_EQ(w.setupLines(), 1);
}

TEST_F(ModelTest, BurstsOfScreenAndWakeNotificationsCollapseIntoOneRefresh) {
    w.started();
    auto& center = w.desktop.notifications();
    const int before = w.setupLines();
    center.post(notifications::didWake);
    w.executor.advance(seconds(0.3));
    for (int i = 0; i < 3; ++i) {
        center.post(notifications::screenParametersChanged);
        w.executor.advance(seconds(0.2));
    }
    EXPECT_EQ(w.setupLines(), before);
    w.executor.advance(seconds(0.39)); // 0.59 s after the last one
    EXPECT_EQ(w.setupLines(), before);
    w.executor.advance(seconds(0.02));
    EXPECT_EQ(w.setupLines(), before + 1);
    EXPECT_TRUE(w.modelLog().last().startsWith(QStringLiteral("Using setup ")));
}

TEST_F(ModelTest, NoDisplaysChangesNothing) {
    AppModel& m = w.started();
    w.desktop.displayWorld().setListError(sim::DisplayWorld::ListCall::count, sim::DisplayWorld::failureCode);
    m.refreshDisplays();
    EXPECT_EQ(m.displays().size(), 2u);
    EXPECT_TRUE(m.edgeGuard().isRunning());
}

TEST_F(ModelTest, SwitchingOffStopsTheGuardAndTheTimerKeepsChecking) {
    AppModel& m = w.started();
    m.setTholmEnabled(false);
    EXPECT_FALSE(m.edgeGuard().isRunning());
    EXPECT_TRUE(m.edgeGuard().plan().zones.empty());
    EXPECT_EQ(m.permissionTimerInterval(), seconds(5.0));
}

TEST_F(ModelTest, PermissionGrantedLaterStopsPollingAndStartsTheGuard) {
    w.desktop.accessibility().setTrusted(false);
    AppModel& m = w.started();
    EXPECT_EQ(m.status(), TholmStatus::needsPermission);
    EXPECT_FALSE(m.edgeGuard().isRunning());
    EXPECT_EQ(m.permissionTimerInterval(), seconds(1.0));

    w.desktop.accessibility().setTrusted(true);
    w.executor.advance(seconds(1.0));
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Accessibility access granted")));
    EXPECT_TRUE(m.edgeGuard().isRunning());
    EXPECT_EQ(m.permissionTimerInterval(), seconds(5.0));

    w.desktop.accessibility().setTrusted(false);
    w.executor.advance(seconds(5.0));
    EXPECT_TRUE(w.log.messages(QStringLiteral("AppModel"), LogLevel::notice)
                    .contains(QStringLiteral("Accessibility access revoked")));
    EXPECT_FALSE(m.edgeGuard().isRunning());
    EXPECT_EQ(m.permissionTimerInterval(), seconds(1.0));
}

TEST_F(ModelTest, GrantingWithTheSwitchOffStopsPollingWithoutAGuard) {
    w.desktop.accessibility().setTrusted(false);
    AppModel& m = w.started();
    m.setTholmEnabled(false);
    w.desktop.accessibility().setTrusted(true);
    w.executor.advance(seconds(1.0));
    EXPECT_TRUE(m.isTrusted());
    EXPECT_EQ(m.permissionTimerInterval(), std::nullopt);
    EXPECT_FALSE(m.edgeGuard().isRunning());
}

TEST_F(ModelTest, AFailedGuardStartChecksThePermission) {
    AppModel& m = w.started();
    m.setTholmEnabled(false);
    w.desktop.accessibility().setTrusted(false); // revoked; the 5 s timer has not noticed yet
    m.setTholmEnabled(true);                     // the tap cannot be made now
    EXPECT_FALSE(m.isTrusted());
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Accessibility access revoked")));
    EXPECT_FALSE(m.edgeGuard().isRunning());
    EXPECT_EQ(m.permissionTimerInterval(), seconds(1.0));
}

namespace {
struct StopCase {
    const char* name;
    bool restartFirst;      // quit while a restart hides the Dock
    bool autohide;          // the user's choice, before the restart or while it hides
    bool outside;           // the Dock's auto-hide switched on in the system settings meanwhile
    bool dockAutohideAfter; // the Dock's auto-hide once the model stopped
};
} // namespace

TEST(AppModelStop, SwitchesOffOnlyTheTemporaryAutohide) {
    const StopCase cases[] = {
        {"temporary", true, false, false, false},
        {"the user's", false, true, false, true},
        {"set outside", false, false, true, true},
        {"chosen while hidden", true, true, false, true},
    };
    for (const StopCase& c : cases) {
        ModelWorld w;
        AppModel& m = w.started();
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
        w.desktop.dockPlacement().parameters().barAppearDelay = seconds(30); // the recovery waits
        if (c.restartFirst) {
            m.restartDock();
            w.executor.advance(seconds(1));
            ASSERT_TRUE(m.isMaskingWithAutohide()) << c.name;
            ASSERT_TRUE(w.desktop.dock().autohide()) << c.name;
        }
        m.setAutohide(c.autohide);
        if (c.outside)
            w.desktop.dock().setAutoHideEnabled(true);
        m.stop();
        EXPECT_FALSE(m.edgeGuard().isRunning()) << c.name;
        EXPECT_EQ(w.desktop.dock().autohide(), c.dockAutohideAfter) << c.name;
    }
}

TEST_F(ModelTest, TheResolverIsGivenTheUsersAutohideWhileTheDockIsHidden) {
    AppModel& m = w.started();
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    w.desktop.dockPlacement().parameters().barAppearDelay = seconds(30); // the recovery waits
    m.restartDock();
    w.executor.advance(seconds(1));
    ASSERT_TRUE(w.desktop.dock().autohide());
    w.attach(3, {3840, 0, 1920, 1080}); // a new setup, made while the Dock hides
    w.executor.advance(seconds(1));
    ASSERT_EQ(m.displays().size(), 3u);
    EXPECT_FALSE(m.activeSetup()->dock.autohide);
    EXPECT_FALSE(m.dockStyle().autohide);
}

namespace {
struct RestoreCase {
    bool remembersDockStyle;
    bool dockAutohideOnReturn; // the first setup was left with auto-hide on
};
} // namespace

TEST(AppModelRefresh, AReturningSetupGetsItsStyleBackOnlyWhenStylesAreRemembered) {
    for (const RestoreCase c : {RestoreCase{true, true}, RestoreCase{false, false}}) {
        ModelWorld w;
        AppModel& m = w.started();
        m.setRemembersDockStyle(c.remembersDockStyle);
        m.setAutohide(true); // kept by the two-display setup
        w.desktop.displayWorld().detach(2);
        w.settle();
        m.setAutohide(false); // kept by the one-display setup
        w.attach(2, {1920, 0, 1920, 1080});
        w.settle();
        ASSERT_EQ(m.displays().size(), 2u);
        EXPECT_EQ(w.desktop.dock().autohide(), c.dockAutohideOnReturn) << c.remembersDockStyle;
        EXPECT_EQ(m.dockStyle().autohide, c.dockAutohideOnReturn) << c.remembersDockStyle;
    }
}
