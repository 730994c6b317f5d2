// Edge changes, refreshes during a move and Dock relaunches that overlap one another.
#include "app/model_fixture.h"

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {
struct TransitionTest : ModelTest {
    AppModel& m = w.started();
    TransitionTest() { w.settle(); }
    sim::DockPlacement& placement() { return w.desktop.dockPlacement(); }
};
} // namespace

TEST_F(TransitionTest, AnEdgeChangeOfAnAutoHiddenDockNeitherMasksNorWaits) {
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    m.setAutohide(true);
    m.setDockEdge(DockEdge::right);
    w.executor.advance(seconds(0.1));
    EXPECT_FALSE(m.isMaskingWithAutohide());
    EXPECT_EQ(placement().edge(), sim::DockPlacement::Edge::right);
    w.settle();
    EXPECT_TRUE(w.desktop.dock().autohide());
    EXPECT_TRUE(m.dockStyle().autohide);
    EXPECT_FALSE(m.isMoving());
}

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

TEST_F(TransitionTest, ARefreshDuringAMoveWaitsUntilTheMoveIsOver) {
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    m.setDockEdge(DockEdge::right);
    const int before = w.setupLines();
    m.refreshDisplays();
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
    w.executor.advance(seconds(1.0)); // relaunched, its recovery waits for the bar
    const auto firstPid = m.dockPID();
    ASSERT_EQ(firstPid, w.desktop.dock().processId());
    EXPECT_TRUE(m.isMaskingWithAutohide());
    w.desktop.dock().exit();
    w.executor.advance(seconds(0.6));
    EXPECT_NE(m.dockPID(), firstPid);
    EXPECT_TRUE(m.isMaskingWithAutohide());
    w.settle();
    EXPECT_FALSE(m.isMaskingWithAutohide());
    EXPECT_FALSE(w.desktop.dock().autohide());
    EXPECT_EQ(placement().displayId(), 2u);
}

TEST_F(TransitionTest, ARestartWithTheUsersAutohideOnNeedsNoMask) {
    m.tholmDock(m.displays()[1].uuid);
    w.settle();
    m.setAutohide(true);
    m.restartDock();
    EXPECT_FALSE(m.isMaskingWithAutohide());
    w.settle();
    EXPECT_TRUE(w.desktop.dock().autohide());
    EXPECT_EQ(m.dockPID(), w.desktop.dock().processId());
}

TEST_F(ModelTest, TheFirstDockSeenIsHandledAsARelaunch) {
    w.desktop.dock().setStaysDown(true);
    w.desktop.dock().exit();
    w.settle();
    AppModel& m = w.started();
    EXPECT_EQ(m.dockPID(), std::nullopt);
    w.desktop.dock().setStaysDown(false);
    w.desktop.dock().launch();
    w.settle();
    EXPECT_EQ(w.modelLog().count(QStringLiteral("Dock relaunched")), 1);
    EXPECT_EQ(m.dockPID(), w.desktop.dock().processId());
}

TEST_F(TransitionTest, AskingForTheRunningIntervalKeepsTheTimerGoing) {
    ASSERT_EQ(m.permissionTimerInterval(), seconds(5.0));
    w.executor.advance(seconds(4.0));
    m.startPermissionTimer(seconds(5.0));
    w.desktop.accessibility().setTrusted(false);
    w.executor.advance(seconds(1.01));
    EXPECT_FALSE(m.isTrusted());
    EXPECT_EQ(m.permissionTimerInterval(), seconds(1.0));
}
