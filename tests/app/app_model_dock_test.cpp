// Enforcement, the Dock actions and the Dock's relaunch, end to end on the simulated desktop.
#include "app/model_fixture.h"

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {
struct DockTest : ModelTest {
    AppModel& m = w.started();
    DockTest() { w.settle(); }
    std::optional<DisplayId> dockDisplay() { return w.desktop.dockPlacement().displayId(); }
    void tholmToSecond() {
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
    }
};
} // namespace

TEST_F(DockTest, TholmingAnotherDisplayMovesTheDockThereAndKeepsItThere) {
    EXPECT_EQ(dockDisplay(), 1u);
    tholmToSecond();
    EXPECT_EQ(m.activeSetup()->targetDisplayUUID, m.displays()[1].uuid);
    EXPECT_EQ(dockDisplay(), 2u);
    EXPECT_EQ(m.dockDisplayID(), 2u);
    EXPECT_EQ(m.status(), TholmStatus::tholmed);
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Tholm requested for UUID-2")));

    // The Dock summoned back to the main display by other means is brought back by enforcement.
    w.desktop.dockPlacement().placeOn(1);
    w.executor.runUntilIdle();
    m.scheduleEnforce(Duration::zero());
    w.settle();
    EXPECT_EQ(dockDisplay(), 2u);
}

TEST_F(DockTest, AFailedMoveShowsFailedUntilTheDockIsFoundOnTheTarget) {
    w.desktop.dockPlacement().parameters().pushThreshold = 1000; // pushes never summon it
    tholmToSecond();
    EXPECT_TRUE(m.lastMoveFailed());
    EXPECT_EQ(m.status(), TholmStatus::failed);
    w.desktop.dockPlacement().placeOn(2);
    w.settle();
    m.scheduleEnforce(Duration::zero());
    w.settle();
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_EQ(m.status(), TholmStatus::tholmed);
}

TEST_F(DockTest, EnforcementRequestsCollapseAndWaitWhileMasking) {
    tholmToSecond();
    w.desktop.dockPlacement().placeOn(1);
    w.executor.runUntilIdle();
    const int moves = w.desktop.dockPlacement().moveCount();
    for (int i = 0; i < 3; ++i)
        m.scheduleEnforce(seconds(0.3));
    w.settle();
    EXPECT_EQ(w.desktop.dockPlacement().moveCount(), moves + 1);

    // While a restart hides the Dock (here it stays away), only a forced enforcement acts.
    w.desktop.dock().setStaysDown(true);
    m.restartDock();
    ASSERT_TRUE(m.isMaskingWithAutohide());
    const int elements = w.desktop.accessibility().applicationElementsCreated();
    m.scheduleEnforce(Duration::zero());
    w.executor.advance(seconds(1));
    EXPECT_EQ(m.dockDisplayID(), 2u);
    EXPECT_EQ(w.desktop.accessibility().applicationElementsCreated(), elements);

    spawn(w.executor, [this]() -> Async<void> { co_await m.enforce(true); });
    w.executor.runUntilIdle();
    EXPECT_EQ(m.dockDisplayID(), 1u); // taken to be on the main display
    w.executor.advance(seconds(3));
    EXPECT_EQ(m.dockDisplayID(), std::nullopt); // located again after the move: away
}

TEST_F(DockTest, AClickOnTheTargetDuringAMoveAsksForEnforcementAndOtherClicksAreDropped) {
    tholmToSecond();
    m.setDockEdge(DockEdge::right);
    ASSERT_TRUE(m.isMoving());
    EXPECT_FALSE(m.enforcementPending());
    m.tholmDock(m.displays()[0].uuid);
    EXPECT_EQ(m.activeSetup()->targetDisplayUUID, m.displays()[1].uuid);
    EXPECT_FALSE(m.enforcementPending());
    m.tholmDock(m.displays()[1].uuid);
    EXPECT_TRUE(m.enforcementPending());
}

TEST_F(DockTest, AnEdgeChangeHidesTheDockMovesItAndShowsItAgain) {
    tholmToSecond();
    m.setDockEdge(DockEdge::right);
    EXPECT_TRUE(m.isMoving());
    EXPECT_EQ(m.status(), TholmStatus::moving);
    w.executor.runUntilIdle();
    EXPECT_TRUE(w.desktop.dock().getAutoHideEnabled());
    w.settle();
    EXPECT_FALSE(m.isMoving());
    EXPECT_FALSE(w.desktop.dock().getAutoHideEnabled());
    EXPECT_EQ(m.dockStyle().edge, DockEdge::right);
    EXPECT_EQ(m.activeSetup()->dock.edge, DockEdge::right);
    EXPECT_EQ(dockDisplay(), 2u);
    EXPECT_EQ(m.status(), TholmStatus::tholmed);

    m.setDockEdge(DockEdge::left); // touches the first display: not available
    EXPECT_FALSE(m.isMoving());
}

TEST_F(DockTest, RestartHidesTheDockUntilTheRelaunchIsRecovered) {
    tholmToSecond();
    m.restartDock();
    EXPECT_TRUE(m.isMaskingWithAutohide());
    w.settle(seconds(3));
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Dock relaunched")));
    EXPECT_FALSE(m.isMaskingWithAutohide());
    EXPECT_FALSE(w.desktop.dock().getAutoHideEnabled());
    EXPECT_EQ(dockDisplay(), 2u);
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_EQ(m.dockPID(), w.desktop.dock().processId());
}

TEST_F(DockTest, RestartWithoutAGuardedTargetIsRecoveredAfterAPause) {
    m.restartDock(); // the target is the main display
    EXPECT_FALSE(m.isMaskingWithAutohide());
    w.settle();
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Dock relaunched")));
    EXPECT_EQ(m.dockPID(), w.desktop.dock().processId());

    w.desktop.dock().setRefusesForceTerminate(true);
    m.restartDock();
    EXPECT_TRUE(w.log.messages(QStringLiteral("AppModel"), LogLevel::error)
                    .contains(QStringLiteral("Dock restart failed")));
}
