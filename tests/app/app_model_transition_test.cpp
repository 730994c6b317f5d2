// Edge changes, refreshes during a move and Dock relaunches that overlap one another.
#include "app/model_fixture.h"
#include "platform/tile_size.h"

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {
// `m` is a member initialised by `w.started()`, and the constructor then settles. Every derived
// test therefore begins with a running, idle model.
struct TransitionTest : ModelTest {
    AppModel& m = w.started();
    TransitionTest() { w.settle(); }
    sim::DockPlacement& placement() { return w.desktop.dockPlacement(); }
    // The Dock, the model, the active setup and the file all hold `style`.
    void expectAgreement(const DockStyle& style) {
        EXPECT_EQ(m.dockStyle(), style);
        EXPECT_EQ(m.activeSetup()->dock, style);
        // The saved row is located by the active id rather than by position.
        const auto saved = w.savedSetups();
        const auto active = std::find_if(saved.begin(), saved.end(),
                                         [&](const DisplaySetup& s) { return s.id == m.activeSetupID(); });
        ASSERT_NE(active, saved.end());
        EXPECT_EQ(active->dock, style);
        EXPECT_EQ(w.dockSystem.currentStyle().edge, style.edge);
        // Tile sizes are compared after `wholeTilePoints`, so values that round to the same point
        // count as equal.
        EXPECT_EQ(wholeTilePoints(w.dockSystem.currentStyle().tileSize), wholeTilePoints(style.tileSize));
        EXPECT_EQ(w.desktop.dock().autohide(), style.autohide);
    }
};
} // namespace

// With autohide already on, an edge change needs no mask. Within 0.1 s the Dock is on the right
// edge, and it ends hidden and not moving.
TEST_F(TransitionTest, AnEdgeChangeOfAnAutoHiddenDockNeitherMasksNorWaits) {
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    m.setAutohide(true);
    m.setDockEdge(DockEdge::right);
    w.executor.advance(seconds(0.1));
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
    EXPECT_EQ(placement().edge(), sim::DockPlacement::Edge::right);
    w.settle();
    EXPECT_TRUE(w.desktop.dock().autohide());
    EXPECT_TRUE(m.dockStyle().autohide);
    EXPECT_FALSE(m.isMoving());
}

// On the main display an edge change only re-places the Dock: the move count is unchanged. It also
// clears lastMoveFailed and leaves autohide off.
TEST_F(TransitionTest, AnEdgeChangeOnTheMainDisplayMovesNothing) {
    const int moves = placement().moveCount();
    m.setLastMoveFailed(true);
    m.setDockEdge(DockEdge::left);
    w.settle();
    EXPECT_EQ(placement().edge(), sim::DockPlacement::Edge::left);
    EXPECT_EQ(placement().moveCount(), moves);
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_EQ(m.dockDisplayID(), 1u);
    EXPECT_FALSE(w.desktop.dock().autohide());
}

// A display refresh during a move writes no setup line until the move ends, then exactly one.
TEST_F(TransitionTest, ARefreshDuringAMoveWaitsUntilTheMoveIsOver) {
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    m.setDockEdge(DockEdge::right);
    const int before = w.setupLines();
    AppModelPeer(m).refreshDisplays();
    EXPECT_EQ(w.setupLines(), before);
    w.settle();
    EXPECT_EQ(w.setupLines(), before + 1);
    EXPECT_FALSE(m.isMoving());
}

TEST_F(TransitionTest, ASecondRelaunchDuringARecoveryIsTheOneThatEndsTheMask) {
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    placement().parameters().barAppearDelay = seconds(2);
    m.restartDock();
    // The bar delay of 2 s keeps the first recovery waiting past the second exit.
    w.executor.advance(seconds(1.0)); // relaunched, its recovery waits for the bar
    const auto firstPid = AppModelPeer(m).dockPID();
    ASSERT_EQ(firstPid, w.desktop.dock().processId());
    EXPECT_TRUE(AppModelPeer(m).isMaskingWithAutohide());
    w.desktop.dock().exit();
    w.executor.advance(seconds(0.6));
    // At 1.6 s a new Dock process is seen, and the mask stays on.
    EXPECT_NE(AppModelPeer(m).dockPID(), firstPid);
    EXPECT_TRUE(AppModelPeer(m).isMaskingWithAutohide());
    w.log.clear();
    w.settle();
    // The older recovery must not move the Dock after being superseded. Only one DockMover line
    // appears, and the newer recovery lifts the mask with the Dock on display 2.
    EXPECT_EQ(w.log.messages(QStringLiteral("DockMover")).size(), 1) << "only the newer recovery moves";
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
    EXPECT_FALSE(w.desktop.dock().autohide());
    EXPECT_EQ(placement().displayId(), 2u);
}

TEST_F(TransitionTest, ARecoveryOvertakenByARelaunchLeavesTheMaskToTheNewerOne) {
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    w.desktop.dockPlacement().placeOn(1); // the recovery's forced move has work to do
    m.restartDock();
    w.executor.advance(seconds(0.85)); // relaunched at 0.5 s, its bar back at 0.8 s: moving
    ASSERT_TRUE(m.isMoving());
    placement().parameters().barAppearDelay = seconds(2);
    w.desktop.dock().exit(); // back at 1.35 s, its bar at 3.35 s
    // At 2.95 s the first recovery has finished moving. The newer Dock's bar is not back until
    // 3.35 s, so mask and autohide stay on.
    w.executor.advance(seconds(2.1));
    ASSERT_FALSE(m.isMoving());
    EXPECT_TRUE(AppModelPeer(m).isMaskingWithAutohide());
    EXPECT_TRUE(w.desktop.dock().autohide());
    w.settle();
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
    EXPECT_EQ(placement().displayId(), 2u);
}

TEST_F(TransitionTest, OnlyTheNewestDockIsReReadAfterARelaunch) {
    w.desktop.dock().exit(); // back at 0.5 s
    w.executor.advance(seconds(0.6));
    w.desktop.dock().exit(); // back at 1.1 s
    w.executor.advance(seconds(0.6));
    w.desktop.dock().setAutoHideEnabled(true); // changed in the system settings meanwhile
    w.executor.advance(seconds(0.9));          // the first relaunch's re-read was due at 2.0 s
    // Had the stale first re-read at 2.0 s been applied, autohide would already read true here.
    EXPECT_FALSE(m.dockStyle().autohide);
    w.executor.advance(seconds(0.6)); // the second one's at 2.6 s
    EXPECT_TRUE(m.dockStyle().autohide);
}

TEST_F(TransitionTest, ARestartWithTheUsersAutohideOnNeedsNoMask) {
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    m.setAutohide(true);
    m.restartDock();
    // The user's own autohide already hides the Dock, so no mask is set.
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
    w.settle();
    EXPECT_TRUE(w.desktop.dock().autohide());
    EXPECT_EQ(AppModelPeer(m).dockPID(), w.desktop.dock().processId());
}

TEST_F(TransitionTest, AnotherApplicationLaunchingIsNoDockRelaunch) {
    w.desktop.runningApplications().launch(QStringLiteral("com.example.notes"),
                                           QStringLiteral("/Applications/Notes.app"));
    w.settle();
    // A launch by another bundle must not be taken for the Dock.
    EXPECT_FALSE(w.modelLog().contains(QStringLiteral("Dock relaunched")));
}

TEST_F(ModelTest, TheFirstDockSeenIsHandledAsARelaunch) {
    // The Dock is kept down, so the model starts without a Dock process id.
    w.desktop.dock().setStaysDown(true);
    w.desktop.dock().exit();
    w.settle();
    AppModel& m = w.started();
    EXPECT_EQ(AppModelPeer(m).dockPID(), std::nullopt);
    w.desktop.dock().setStaysDown(false);
    w.desktop.dock().launch();
    w.settle();
    // The first Dock seen after start is handled as exactly one relaunch, and its process id is
    // recorded.
    EXPECT_EQ(w.modelLog().count(QStringLiteral("Dock relaunched")), 1);
    EXPECT_EQ(AppModelPeer(m).dockPID(), w.desktop.dock().processId());
}

TEST_F(TransitionTest, AskingForTheRunningIntervalKeepsTheTimerGoing) {
    ASSERT_EQ(AppModelPeer(m).permissionTimerInterval(), seconds(5.0));
    w.executor.advance(seconds(4.0));
    // Asking for the running 5 s interval keeps the timer's schedule. It fires at 5.01 s and sees
    // the lost trust, then switches to 1 s checks. A restarted timer would not fire until 9 s.
    m.startPermissionTimer(seconds(5.0));
    w.desktop.accessibility().setTrusted(false);
    w.executor.advance(seconds(1.01));
    EXPECT_FALSE(m.isTrusted());
    EXPECT_EQ(AppModelPeer(m).permissionTimerInterval(), seconds(1.0));
}

namespace {
// Style choices made while a restarted Dock is away or still hidden.
struct RestartChoice {
    const char* name;
    bool guarded;      // the Dock is kept on the second display
    bool userAutohide; // the user's auto-hide before the restart
    Duration after;    // when the choices are made, from the restart
    std::optional<DockEdge> edge;
    std::vector<bool> autohide; // switched in this order
    // When set, the size is applied and then saved to the active setup.
    std::optional<double> tileSize;
};
std::ostream& operator<<(std::ostream& os, const RestartChoice& c) {
    return os << c.name;
}

struct ChoiceDuringRestart : TransitionTest, ::testing::WithParamInterface<RestartChoice> {};
} // namespace

TEST_P(ChoiceDuringRestart, IsWhatTheDockTheModelAndTheSetupShowAfterTheRecovery) {
    const RestartChoice& c = GetParam();
    if (c.guarded) {
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
    }
    m.setAutohide(c.userAutohide);
    w.desktop.dock().parameters().relaunchDelay = seconds(1); // away for 1 s,
    placement().parameters().barAppearDelay = seconds(2);     // its bar back at 3 s
    m.restartDock();
    w.executor.advance(c.after);
    if (c.edge)
        m.setDockEdge(*c.edge);
    for (bool on : c.autohide)
        m.setAutohide(on);
    if (c.tileSize) {
        m.setTileSize(*c.tileSize);
        m.saveDockStyleToActiveSetup(); // as the slider's release does
    }
    // The choice is captured before the long run. The refresh simulating the panel must not
    // replace it with the Dock's state mid-restart.
    const DockStyle chosen = m.dockStyle();
    m.refreshStatus(); // the panel is shown meanwhile
    EXPECT_EQ(m.dockStyle(), chosen);
    EXPECT_EQ(m.activeSetup()->dock, chosen);

    // The Dock stays hidden while the model hides it, and a restart hides it until its bar is back.
    // The panel is shown again once the Dock is back, before its relaunch is handled.
    const bool restartHides = c.guarded && !c.userAutohide;
    bool shownWhileBack = false;
    // The loop advances in 0.05 s steps from the choice time up to 12 s, checking the masking
    // rules after each step.
    for (Duration since = c.after; since < seconds(12); since += seconds(0.05)) {
        w.executor.advance(seconds(0.05));
        // After the 1 s relaunch delay the Dock is running again, and the panel refresh is
        // simulated once at 1.2 s.
        if (!shownWhileBack && since >= seconds(1.2)) {
            ASSERT_TRUE(w.desktop.dock().isRunning());
            m.refreshStatus();
            shownWhileBack = true;
        }
        const bool shown = w.desktop.dock().isRunning() && !w.desktop.dock().autohide();
        // The mask and a visible Dock must never coincide.
        ASSERT_FALSE(AppModelPeer(m).isMaskingWithAutohide() && shown) << since.count();
        // Before the bar returns at 3 s, a restart that hides must still be masking.
        ASSERT_FALSE(restartHides && since < seconds(3) && !AppModelPeer(m).isMaskingWithAutohide())
            << since.count();
    }
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
    expectAgreement(chosen);
    // An unguarded Dock stays on the main display.
    EXPECT_EQ(placement().displayId(), c.guarded ? 2u : 1u);
}

// The cases cover choices made while the Dock is away (0.1 s) and after it is back but still
// hidden (1.1 s).
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceDuringRestart,
    ::testing::Values(RestartChoice{"EdgeWhileAway", true, false, seconds(0.1), DockEdge::right},
                      RestartChoice{"EdgeBeforeTheBarIsBack", true, false, seconds(1.1), DockEdge::right},
                      RestartChoice{"AutohideOnWhileHidden", true, false, seconds(1.1), {}, {true}},
                      RestartChoice{
                          "AutohideOnAndOffWhileHidden", true, false, seconds(1.1), {}, {true, false}},
                      RestartChoice{"AutohideOnWhileAway", true, false, seconds(0.1), {}, {true}},
                      RestartChoice{"AutohideOffWhileAway", true, true, seconds(0.1), {}, {false}},
                      RestartChoice{"EdgeWhileAwayUnguarded", false, false, seconds(0.1), DockEdge::left},
                      RestartChoice{"SizeWhileAway", true, false, seconds(0.1), {}, {}, 0.75}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ModelRestart, DuringAnEdgeChangeKeepsTheEdgeEverywhere) {
    for (const bool guarded : {true, false}) // the Dock kept on the second display, or the main one
        for (const double restartAt : {0.0, 0.2, 0.44, 0.5, 0.7}) {
            SCOPED_TRACE(::testing::Message() << (guarded ? "guarded " : "main display ") << restartAt);
            ModelWorld w;
            AppModel& m = w.started();
            if (guarded) {
                m.tholmDock(m.displays()[1].uuid);
                w.settle();
                m.setDockEdge(DockEdge::right);
            }
            w.settle();
            // An edge whose hidden bar, past the edge, still lies on its own display.
            const DockEdge chosen = guarded ? DockEdge::bottom : DockEdge::left;
            m.setDockEdge(chosen);
            w.executor.advance(seconds(restartAt));
            m.restartDock();
            // Twelve seconds covers the relaunch and its recovery.
            w.settle(seconds(12));
            EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
            EXPECT_FALSE(m.lastMoveFailed());
            EXPECT_EQ(m.dockStyle().edge, chosen);
            EXPECT_FALSE(m.dockStyle().autohide);
            EXPECT_EQ(m.activeSetup()->dock, m.dockStyle());
            EXPECT_EQ(w.savedSetups().at(0).dock, m.dockStyle());
            EXPECT_EQ(w.dockSystem.currentStyle().edge, chosen);
            EXPECT_FALSE(w.desktop.dock().autohide());
            EXPECT_EQ(w.desktop.dockPlacement().displayId(), guarded ? 2u : 1u);
        }
}

namespace {
struct EdgeChangeAutohide {
    const char* name;
    bool modelAutohide;               // the model's auto-hide before the change
    bool dockAutohide;                // the Dock's, as changed outside
    std::optional<bool> chosenDuring; // the user's choice while the change runs
    // This is the autohide that the Dock, model and file must all hold at the end.
    bool expected;
};
std::ostream& operator<<(std::ostream& os, const EdgeChangeAutohide& c) {
    return os << c.name;
}
struct EdgeChangeEnd : TransitionTest, ::testing::WithParamInterface<EdgeChangeAutohide> {};
} // namespace

TEST_P(EdgeChangeEnd, GivesTheDockItsOwnAutohideOrTheOneChosenMeanwhile) {
    const EdgeChangeAutohide& c = GetParam();
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    m.setDockEdge(DockEdge::right);
    w.settle();
    // The model's autohide and the Dock's are set apart, the Dock's through the system settings.
    m.setAutohide(c.modelAutohide);
    w.desktop.dock().setAutoHideEnabled(c.dockAutohide); // in the system settings
    w.settle();
    m.setDockEdge(DockEdge::bottom); // a hidden bar past this edge is still on its display
    w.executor.advance(seconds(0.2));
    // A choice made 0.2 s into the change, while it runs.
    if (c.chosenDuring)
        m.setAutohide(*c.chosenDuring);
    w.settle();
    DockStyle expected = m.dockStyle();
    // Only autohide is overridden. The rest of the style is what the model ends with.
    expected.autohide = c.expected;
    expectAgreement(expected);
    EXPECT_EQ(m.dockStyle().edge, DockEdge::bottom);
    EXPECT_EQ(placement().displayId(), 2u);
}

// The Dock's own autohide wins at the end of an edge change unless the user chose one while it
// ran.
INSTANTIATE_TEST_SUITE_P(Cases, EdgeChangeEnd,
                         ::testing::Values(EdgeChangeAutohide{"Visible", false, false, {}, false},
                                           EdgeChangeAutohide{"ShownOutside", true, false, {}, false},
                                           EdgeChangeAutohide{"HiddenMeanwhile", false, false, true, true},
                                           EdgeChangeAutohide{"ShownOutsideHiddenMeanwhile", true, false,
                                                              true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ModelQuit, WhileARestartedDockIsAwayLeavesItWithTheUsersAutohide) {
    // Quitting at 0.1 s falls while the Dock is away, and at 1.1 s while it is back but still
    // hidden for its recovery.
    for (const double quitAt : {0.1, 1.1}) { // away; back but still hidden for its recovery
        SCOPED_TRACE(quitAt);
        ModelWorld w;
        AppModel& m = w.started();
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
        w.desktop.dock().parameters().relaunchDelay = seconds(1);
        w.desktop.dockPlacement().parameters().barAppearDelay = seconds(2);
        m.restartDock();
        ASSERT_TRUE(AppModelPeer(m).isMaskingWithAutohide());
        w.executor.advance(seconds(quitAt));
        m.stop();
        w.model.reset();
        w.settle();
        EXPECT_TRUE(w.desktop.dock().isRunning());
        // After the quit the Dock runs with the user's autohide (off), not the mask, and the saved
        // setup agrees.
        EXPECT_FALSE(w.desktop.dock().autohide());
        EXPECT_FALSE(w.savedSetups().at(0).dock.autohide);
    }
}
