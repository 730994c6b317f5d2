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

TEST_F(ModelTest, StopSwitchesOffOnlyTheTemporaryAutohide) {
    AppModel& m = w.started();
    m.stop();
    EXPECT_FALSE(m.edgeGuard().isRunning());
    EXPECT_FALSE(w.desktop.dock().getAutoHideEnabled());
}
