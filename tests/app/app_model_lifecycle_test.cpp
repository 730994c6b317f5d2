// Start, the display refresh and its bursts, reconciling the guard and the permission timer.
#include "app/model_fixture.h"
#include "engine/guard_plan.h"

#include <functional>

using namespace plenthorn;
using namespace plenthorn::testing;

// Start resolves the two simulated displays into a setup, logs its creation, builds a guard plan
// with zones and checks the permission every 5 s; a second start must not refresh or create again.
TEST_F(ModelTest, StartResolvesASetupGuardsTheOtherDisplayAndRunsOnce) {
    AppModel& m = w.started();
    EXPECT_EQ(m.displays().size(), 2u);
    ASSERT_TRUE(m.activeSetup().has_value());
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Created setup ") + m.activeSetup()->displayName()));
    EXPECT_TRUE(w.guarding());
    EXPECT_FALSE(AppModelPeer(m).guardPlan().zones.empty());
    // A trusted model polls the permission every 5 s; the permission tests below show 1 s while
    // access is missing.
    EXPECT_EQ(AppModelPeer(m).permissionTimerInterval(), seconds(5.0));
    m.start();
    // One setup line from the first start: calling start again added no refresh.
    EXPECT_EQ(w.setupLines(), 1);
}

// Displays that appear just before the launch (as the simulated ones do) are refreshed once, by
// start, and the file is written once; a save of what the file holds already writes nothing.
TEST(AppModelLaunch, RefreshesOnceWritesOnceAndNotAgainWithoutAChange) {
    ModelWorld w;
    // The third display is attached before the model exists, so the refresh at start is the only
    // one it triggers.
    w.attach(3, {3840, 0, 1920, 1080});
    AppModel& m = w.make();
    m.start();
    w.executor.runUntilIdle(); // the setups come in from the background
    const QUuid active = *m.activeSetupID();
    AppModelPeer(m)
        .refreshDisplays(); // in the same second: only the time of use changes, by less than the file keeps
    // A blank name and forgetting an id that no setup has leave the saved list unchanged, so the
    // replace count stays at the one write from start.
    m.renameSetup(active, QStringLiteral("  "));
    m.forgetSetup(QUuid::createUuid());
    EXPECT_EQ(w.desktop.files().replaceCount(), 1);
    w.settle();
    EXPECT_EQ(w.setupLines(), 2) << "the start's refresh and the one above, no other";
    EXPECT_EQ(w.desktop.files().replaceCount(), 1);

    // A real rename changes the list and writes it: the replace count goes from 1 to 2.
    m.renameSetup(active, QStringLiteral("Desk"));
    EXPECT_EQ(w.desktop.files().replaceCount(), 2);
    EXPECT_EQ(w.savedSetups().front().customName, QStringLiteral("Desk"));
}

TEST_F(ModelTest, BurstsOfScreenAndWakeNotificationsCollapseIntoOneRefresh) {
    w.started();
    auto& center = w.desktop.notifications();
    // Trace: didWake posts at 0 s, screen changes at 0.3, 0.5 and 0.7 s, and the clock stands at
    // 0.9 s. Each post restarts the wait, so didWake's 1.0 s never fires at 1.0 s. The single
    // refresh lands 0.6 s after the post at 0.7 s, between 1.29 and 1.31 s.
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

TEST_F(ModelTest, EachSystemEventRefreshesTheDisplaysAfterItsDelay) {
    w.started();
    // Each notification with its own delay: 0.6 s for a screen change, 1.0 s for the wake and
    // session events.
    const std::pair<QString, double> events[] = {{notifications::screenParametersChanged, 0.6},
                                                 {notifications::didWake, 1.0},
                                                 {notifications::screensDidWake, 1.0},
                                                 {notifications::sessionDidBecomeActive, 1.0}};
    for (const auto& [name, delay] : events) {
        const int before = w.setupLines();
        w.desktop.notifications().post(name);
        // Checks 0.01 s before the delay, then 0.01 s after it, so the refresh is due at that
        // delay and not earlier.
        w.executor.advance(seconds(delay - 0.01));
        EXPECT_EQ(w.setupLines(), before) << name.toStdString();
        w.executor.advance(seconds(0.02));
        EXPECT_EQ(w.setupLines(), before + 1) << name.toStdString();
    }
}

TEST_F(ModelTest, ARefreshReadsTheSpacesSettingClearsTheFailureAndSavesTheSetups) {
    AppModel& m = w.started();
    EXPECT_EQ(w.savedSetups().size(), 1u);
    w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
    m.setLastMoveFailed(true);
    // A new display combination triggers a refresh within a second, and the refresh rereads the
    // Spaces flag, clears the failed move and saves a second setup.
    w.attach(3, {3840, 0, 1920, 1080});
    w.executor.advance(seconds(1));
    EXPECT_FALSE(m.separateSpaces());
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_EQ(w.savedSetups().size(), 2u);
}

TEST_F(ModelTest, NoDisplaysChangesNothing) {
    AppModel& m = w.started();
    // Counting the displays fails, so the refresh has no list: the two known displays and the
    // running guard are kept.
    w.desktop.displayWorld().setListError(sim::DisplayWorld::ListCall::count, sim::DisplayWorld::failureCode);
    AppModelPeer(m).refreshDisplays();
    EXPECT_EQ(m.displays().size(), 2u);
    EXPECT_TRUE(w.guarding());
}

TEST_F(ModelTest, SwitchingOffStopsTheGuardAndTheTimerKeepsChecking) {
    AppModel& m = w.started();
    // The Dock is moved to the second display, then placed back on display 1 from outside, which
    // leaves the model out of step with where the Dock is.
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    w.desktop.dockPlacement().placeOn(1);
    w.executor.runUntilIdle();
    // Switching off right after scheduling must cancel this enforcement; the later check that the
    // model still reports display 2 shows it never ran.
    m.scheduleEnforce(seconds(0.5));
    m.setTholmEnabled(false);
    EXPECT_FALSE(w.guarding());
    EXPECT_TRUE(AppModelPeer(m).guardPlan().zones.empty());
    // While trusted, the permission timer keeps its 5 s interval even with the guard off.
    EXPECT_EQ(AppModelPeer(m).permissionTimerInterval(), seconds(5.0));
    w.settle();
    EXPECT_EQ(m.dockDisplayID(), 2u) << "the pending enforcement is dropped";

    // With the switch off, a zero-delay enforcement still locates the Dock on display 1 but leaves
    // it there.
    m.scheduleEnforce(Duration::zero()); // locates the Dock, moves nothing
    w.settle();
    EXPECT_EQ(m.dockDisplayID(), 1u);
    EXPECT_EQ(w.desktop.dockPlacement().displayId(), 1u);
}

namespace {
// One way to lose a guarding condition: a label for failure messages, the status the model must
// then report, and the step that removes the condition.
struct Unguarded {
    const char* name;
    TholmStatus status;
    std::function<void(ModelWorld&, AppModel&)> make;
};
} // namespace

TEST(AppModelReconcile, EachMissingConditionStopsTheGuard) {
    const Unguarded cases[] = {
        {"separate Spaces off", TholmStatus::spansDisplays,
         [](ModelWorld& w, AppModel& m) {
             w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
             m.refreshStatus();
         }},
        {"one display", TholmStatus::singleDisplay,
         [](ModelWorld& w, AppModel&) {
             w.desktop.displayWorld().detach(2);
             w.settle();
         }},
        {"one display, Spaces off", TholmStatus::singleDisplay,
         [](ModelWorld& w, AppModel&) {
             w.desktop.dock().setDisplaysHaveSeparateSpaces(false);
             w.desktop.displayWorld().detach(2);
             w.settle();
         }},
        {"target not connected", TholmStatus::paused,
         [](ModelWorld& w, AppModel& m) {
             // A separate store writes a target display that is not connected into the setups
             // file. The old model's pending tasks are discarded and the model is rebuilt, so the
             // new one loads that file at start.
             SetupStore store(w.desktop.files(), w.desktop.wallClock(), w.log);
             auto setups = m.setups();
             setups.front().targetDisplayUUID = QStringLiteral("UUID-9");
             store.save(setups);
             w.executor.discardAll();
             w.model.reset();
             w.started();
         }},
    };
    for (const Unguarded& c : cases) {
        // A fresh world per case, so no case inherits another's displays or settings.
        ModelWorld w;
        w.started();
        ASSERT_TRUE(w.guarding()) << c.name;
        c.make(w, *w.model);
        EXPECT_FALSE(w.guarding()) << c.name;
        EXPECT_TRUE(AppModelPeer(*w.model).guardPlan().zones.empty()) << c.name;
        EXPECT_EQ(w.model->status(), c.status) << c.name;
    }
}

TEST_F(ModelTest, ShowingAWindowReReadsTheDockAndTheLoginItem) {
    AppModel& m = w.started();
    w.settle();
    for (const bool listReadable : {true, false}) {
        // Without the Dock's list element it is found by the room it takes on its display.
        if (!listReadable)
            w.desktop.accessibility().setDockChildren({});
        w.desktop.dockPlacement().placeOn(2);
        w.executor.runUntilIdle();
        m.refreshStatus();
        EXPECT_EQ(m.dockDisplayID(), 2u) << listReadable;
        // Lets the pending work of this round finish before the next one moves the Dock again.
        w.settle();
    }

    w.desktop.loginItem().setStatus(LoginItemStatus::enabled);
    w.desktop.dock().setOrientationAndPinning(3, 2); // the left edge, chosen in the system settings
    // Showing a window rereads the Dock's edge; the new edge reaches the active setup and the
    // saved file too.
    m.refreshStatus();
    EXPECT_TRUE(m.launchAtLogin());
    EXPECT_EQ(m.dockStyle().edge, DockEdge::left);
    EXPECT_EQ(m.activeSetup()->dock.edge, DockEdge::left);
    EXPECT_EQ(w.savedSetups().at(0).dock.edge, DockEdge::left);
}

TEST(AppModelHotCorners, AreReadAtStartOnShowingAndAfterARelaunchAndFreeTheGuardsEnds) {
    const std::pair<const char*, std::function<void(ModelWorld&)>> cases[] = {
        {"start", [](ModelWorld&) {}},
        {"shown", [](ModelWorld& w) { w.model->refreshStatus(); }},
        {"relaunch",
         [](ModelWorld& w) {
             w.desktop.dock().exit();
             w.settle();
         }},
    };
    for (const auto& [name, reread] : cases) {
        ModelWorld w;
        // For the start case the corner is written before start, so start itself must read it; the
        // other cases write it afterwards and rely on the reread step.
        const bool atStart = std::string(name) == "start";
        auto setCorner = [&w] {
            w.desktop.preferenceStore().write(sim::dockDomain, QStringLiteral("wvous-br-corner"),
                                              PrefValue(2));
        };
        if (atStart)
            setCorner();
        AppModel& m = w.started();
        if (!atStart)
            setCorner();
        reread(w);
        EXPECT_EQ(AppModelPeer(m).hotCorners(), (ScreenCornerSet{ScreenCorner::bottomRight})) << name;
        std::vector<Rect> frames;
        for (const auto& d : m.displays())
            frames.push_back(d.frame);
        EXPECT_EQ(AppModelPeer(m).guardPlan().zones,
                  GuardPlan::makeZones(frames, 0, DockEdge::bottom, {ScreenCorner::bottomRight}))
            << name;
        // The plan must also differ from one built without corners; otherwise the corner would not
        // change the zones and the previous check would prove nothing.
        EXPECT_NE(AppModelPeer(m).guardPlan().zones, GuardPlan::makeZones(frames, 0, DockEdge::bottom, {}))
            << name;
    }
}

TEST_F(ModelTest, PermissionGrantedLaterStopsPollingAndStartsTheGuard) {
    w.desktop.accessibility().setTrusted(false);
    AppModel& m = w.started();
    EXPECT_EQ(m.status(), TholmStatus::needsPermission);
    EXPECT_FALSE(w.guarding());
    // Without access the model polls every second and does not guard.
    EXPECT_EQ(AppModelPeer(m).permissionTimerInterval(), seconds(1.0));

    w.desktop.accessibility().setTrusted(true);
    // One tick of the 1 s poll notices the grant, starts the guard and slows the poll to 5 s.
    w.executor.advance(seconds(1.0));
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Accessibility access granted")));
    EXPECT_TRUE(w.guarding());
    EXPECT_EQ(AppModelPeer(m).permissionTimerInterval(), seconds(5.0));

    w.desktop.accessibility().setTrusted(false);
    // One tick of the 5 s poll notices the revocation, logs it as a notice, stops the guard and
    // goes back to 1 s.
    w.executor.advance(seconds(5.0));
    EXPECT_TRUE(w.log.messages(QStringLiteral("AppModel"), LogLevel::notice)
                    .contains(QStringLiteral("Accessibility access revoked")));
    EXPECT_FALSE(w.guarding());
    EXPECT_EQ(AppModelPeer(m).permissionTimerInterval(), seconds(1.0));
}

TEST_F(ModelTest, GrantingWithTheSwitchOffStopsPollingWithoutAGuard) {
    w.desktop.accessibility().setTrusted(false);
    AppModel& m = w.started();
    m.setTholmEnabled(false);
    w.desktop.accessibility().setTrusted(true);
    w.executor.advance(seconds(1.0));
    EXPECT_TRUE(m.isTrusted());
    // Once access is granted with the switch off, the timer is stopped altogether, unlike the 5 s
    // poll that continues when trusted with the switch on.
    EXPECT_EQ(AppModelPeer(m).permissionTimerInterval(), std::nullopt);
    EXPECT_FALSE(w.guarding());
}

TEST_F(ModelTest, AFailedGuardStartChecksThePermission) {
    AppModel& m = w.started();
    m.setTholmEnabled(false);
    w.desktop.accessibility().setTrusted(false); // revoked; the 5 s timer has not noticed yet
    // The guard cannot start without access, so the model checks the permission at once instead of
    // waiting up to 5 s for the timer.
    m.setTholmEnabled(true);                     // the tap cannot be made now
    EXPECT_FALSE(m.isTrusted());
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Accessibility access revoked")));
    EXPECT_FALSE(w.guarding());
    EXPECT_EQ(AppModelPeer(m).permissionTimerInterval(), seconds(1.0));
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
    // Only a Dock that is hidden by the restart alone, with neither the user nor the system
    // settings asking for it, has auto-hide switched off by stop.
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
        // The Dock's slow reappearance keeps the recovery waiting, so the Dock is still hidden
        // when the checks below run.
        w.desktop.dockPlacement().parameters().barAppearDelay = seconds(30); // the recovery waits
        if (c.restartFirst) {
            m.restartDock();
            w.executor.advance(seconds(1));
            // One second after the restart the model is hiding the Dock by switching on its
            // auto-hide.
            ASSERT_TRUE(AppModelPeer(m).isMaskingWithAutohide()) << c.name;
            ASSERT_TRUE(w.desktop.dock().autohide()) << c.name;
        }
        m.setAutohide(c.autohide);
        if (c.outside)
            w.desktop.dock().setAutoHideEnabled(true);
        m.stop();
        EXPECT_FALSE(w.guarding()) << c.name;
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
    // The refresh for this display creates a new setup while the Dock is hidden only by the
    // restart.
    w.attach(3, {3840, 0, 1920, 1080}); // a new setup, made while the Dock hides
    w.executor.advance(seconds(1));
    ASSERT_EQ(m.displays().size(), 3u);
    // The new setup and the style record the user's auto-hide, which is off, not the temporary on.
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
        // Trace: the two-display setup is saved with auto-hide on, the one-display setup with it
        // off. When display 2 returns, a model that remembers styles turns auto-hide back on; one
        // that does not leaves it off.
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
