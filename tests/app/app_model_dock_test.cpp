// Enforcement, the Dock actions and the Dock's relaunch, end to end on the simulated desktop.
#include "app/model_fixture.h"
#include "engine/guard_plan.h"

#include <functional>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {
// `m` is initialised before the constructor body runs, so settle() acts on a started model. Each
// test therefore begins with the Dock at rest on the main display.
struct DockTest : ModelTest {
    AppModel& m = w.started();
    DockTest() { w.settle(); }
    // This reads where the simulated desktop actually has the Dock, not what the model believes
    // (dockDisplayID).
    std::optional<DisplayId> dockDisplay() { return w.desktop.dockPlacement().displayId(); }
    void tholmToSecond() {
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
    }
};
} // namespace

TEST_F(DockTest, TholmingAnotherDisplayMovesTheDockThereAndKeepsItThere) {
    EXPECT_EQ(dockDisplay(), 1u);
    // The flag is set first so the test can show that tholmDock clears it at once, before any
    // move.
    m.setLastMoveFailed(true);
    m.tholmDock(m.displays()[1].uuid);
    EXPECT_FALSE(m.lastMoveFailed());
    // The saved setup changes synchronously, while the active setup and the Dock only follow after
    // settling.
    EXPECT_EQ(w.savedSetups().at(0).targetDisplayUUID, m.displays()[1].uuid);
    w.settle();
    EXPECT_EQ(m.activeSetup()->targetDisplayUUID, m.displays()[1].uuid);
    EXPECT_EQ(dockDisplay(), 2u);
    EXPECT_EQ(m.dockDisplayID(), 2u);
    EXPECT_EQ(m.status(), TholmStatus::tholmed);
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Tholm requested for UUID-2")));

    // The Dock summoned back to the main display by other means is brought back by enforcement.
    w.desktop.dockPlacement().placeOn(1);
    // The desktop must report the Dock's return before enforcement is requested, or the request
    // would find it already in place.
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
    w.executor.runUntilIdle();
    m.refreshStatus(); // finds it there: the failure no longer shows
    // Only the displayed status recovers; the flag itself stays set until the next enforcement
    // clears it below.
    EXPECT_TRUE(m.lastMoveFailed());
    EXPECT_EQ(m.status(), TholmStatus::tholmed);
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
    // Three requests within their delay collapse into one, which gives exactly one more move.
    const int moves = w.desktop.dockPlacement().moveCount();
    for (int i = 0; i < 3; ++i)
        m.scheduleEnforce(seconds(0.3));
    w.settle();
    EXPECT_EQ(w.desktop.dockPlacement().moveCount(), moves + 1);

    // A later request with a longer delay takes the place of a sooner one.
    w.desktop.dockPlacement().placeOn(1);
    w.executor.runUntilIdle();
    // The 1.0 s request replaces the 0.2 s one. At 0.9 s nothing moves; by 1.1 s the move has
    // started.
    m.scheduleEnforce(seconds(0.2));
    m.scheduleEnforce(seconds(1.0));
    w.executor.advance(seconds(0.9));
    EXPECT_FALSE(m.isMoving());
    w.executor.advance(seconds(0.2));
    EXPECT_TRUE(m.isMoving());
    w.settle();

    // While a restart hides the Dock (here it stays away), only a forced enforcement acts.
    w.desktop.dock().setStaysDown(true);
    m.restartDock();
    ASSERT_TRUE(AppModelPeer(m).isMaskingWithAutohide());
    // An unchanged count of accessibility application elements shows that the unforced request
    // never went looking for the Dock.
    const int elements = w.desktop.accessibility().applicationElementsCreated();
    m.scheduleEnforce(Duration::zero());
    w.executor.advance(seconds(1));
    EXPECT_EQ(m.dockDisplayID(), 2u);
    EXPECT_EQ(w.desktop.accessibility().applicationElementsCreated(), elements);

    // The move ends at its first step: there is no Dock to push.
    std::vector<std::optional<DisplayId>> seen;
    QObject::connect(&m, &AppModel::dockDisplayIDChanged, &m, [&] { seen.push_back(m.dockDisplayID()); });
    // Forced enforcement runs directly as a coroutine, bypassing the mask that held the scheduled
    // one back.
    spawn(w.executor, [this]() -> Async<void> { co_await AppModelPeer(m).enforce(true); });
    w.executor.advance(seconds(3));
    EXPECT_EQ(seen, (std::vector<std::optional<DisplayId>>{1u, std::nullopt}))
        << "taken to be on the main display, then located again after the move: away";
    EXPECT_FALSE(m.lastMoveFailed());
}

TEST_F(DockTest, AClickOnTheTargetDuringAMoveAsksForEnforcementAndOtherClicksAreDropped) {
    tholmToSecond();
    m.setDockEdge(DockEdge::right);
    w.settle();
    m.setAutohide(true); // no temporary auto-hide: only the move holds enforcement back
    m.setDockEdge(DockEdge::bottom);
    w.executor.advance(seconds(0.1)); // the Dock is back on the main display, not yet moved
    ASSERT_TRUE(m.isMoving());
    EXPECT_FALSE(AppModelPeer(m).enforcementPending());
    // A click on another display during the move is dropped: the target stays the second display.
    m.tholmDock(m.displays()[0].uuid);
    EXPECT_EQ(m.activeSetup()->targetDisplayUUID, m.displays()[1].uuid);
    m.setDockEdge(DockEdge::right);
    EXPECT_EQ(m.dockStyle().edge, DockEdge::bottom);
    EXPECT_FALSE(AppModelPeer(m).enforcementPending());
    // Only a click on the current target sets an enforcement to follow the move.
    m.tholmDock(m.displays()[1].uuid);
    EXPECT_TRUE(AppModelPeer(m).enforcementPending());
    w.executor.runUntilIdle();
    EXPECT_FALSE(AppModelPeer(m).moverIsMoving()) << "no enforcement moves while the edge changes";
}

namespace {
// One case: a name for the failure messages, the expected delay in seconds, and the action that
// requests enforcement.
struct EnforceAfter {
    const char* name;
    double delay;
    std::function<void(ModelWorld&, AppModel&)> trigger;
};
} // namespace

TEST(AppModelEnforcement, EachRequestEnforcesAfterItsDelay) {
    // The relaunch case waits for the 0.5 s relaunch delay set below, 1.5 s before the relaunch is
    // handled, then the 0.3 s enforcement delay.
    const EnforceAfter cases[] = {
        {"display refresh", 0.7, [](ModelWorld&, AppModel& m) { AppModelPeer(m).refreshDisplays(); }},
        {"switch on", 0.3,
         [](ModelWorld&, AppModel& m) {
             m.setTholmEnabled(false);
             m.setTholmEnabled(true);
         }},
        {"window shown", 0.3, [](ModelWorld&, AppModel& m) { m.refreshStatus(); }},
        {"new target", 0.15,
         [](ModelWorld&, AppModel& m) {
             m.tholmDock(m.displays()[0].uuid);
             m.tholmDock(m.displays()[1].uuid); // while the first one's enforcement waits
         }},
        {"Dock relaunch", 0.5 + 1.5 + 0.3, [](ModelWorld& w, AppModel&) { w.desktop.dock().exit(); }},
    };
    for (const EnforceAfter& c : cases) {
        // Each case gets a fresh world, so no timer or state carries over from one case to the
        // next.
        ModelWorld w;
        AppModel& m = w.started();
        m.tholmDock(m.displays()[1].uuid);
        w.settle();
        w.desktop.dock().parameters().relaunchDelay = seconds(0.5);
        // The Dock is put back on the main display so that the triggered enforcement has a move to
        // make.
        w.desktop.dockPlacement().placeOn(1);
        w.executor.runUntilIdle();
        c.trigger(w, m);
        // The check brackets the delay by 0.01 s on each side. For the display refresh: not moving
        // at 0.69 s, moving at 0.71 s.
        w.executor.advance(seconds(c.delay - 0.01));
        EXPECT_FALSE(m.isMoving()) << c.name;
        w.executor.advance(seconds(0.02));
        EXPECT_TRUE(m.isMoving()) << c.name;
    }
}

TEST_F(DockTest, AnEdgeTheTargetCannotTakeMovesNothingAndNeedsNoMask) {
    tholmToSecond();
    w.desktop.dock().setOrientationAndPinning(3, 2); // the left edge, which touches the first display
    m.refreshStatus();
    // With the Dock on the left edge, which touches the first display, the second display cannot
    // take it, so the status becomes unreachable.
    EXPECT_EQ(m.status(), TholmStatus::unreachable);
    w.settle();
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_TRUE(w.log.messages(QStringLiteral("DockMover")).filter(QStringLiteral("fully shared")).isEmpty());
    m.restartDock();
    // Without a reachable target, the restart does not mask the Dock with auto-hide.
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
}

TEST_F(DockTest, AnEdgeChangeHidesTheDockMovesItAndShowsItAgain) {
    tholmToSecond();
    m.setDockEdge(DockEdge::right);
    EXPECT_TRUE(m.isMoving());
    EXPECT_EQ(m.status(), TholmStatus::moving);
    w.executor.runUntilIdle();
    EXPECT_TRUE(w.desktop.dock().getAutoHideEnabled());
    // The edge turns between 0.44 s and 0.46 s after the request, once the Dock has been hidden.
    w.executor.advance(seconds(0.44)); // hidden first, then turned
    EXPECT_EQ(w.dockSystem.currentStyle().edge, DockEdge::bottom);
    w.executor.advance(seconds(0.02));
    EXPECT_EQ(w.dockSystem.currentStyle().edge, DockEdge::right);
    w.settle();
    std::vector<Rect> frames;
    for (const auto& d : m.displays())
        frames.push_back(d.frame);
    // The guard zones are rebuilt from the displays' frames for the right edge.
    EXPECT_EQ(AppModelPeer(m).guardPlan().zones, GuardPlan::makeZones(frames, 1, DockEdge::right, {}));
    EXPECT_FALSE(m.isMoving());
    // The temporary auto-hide is switched off again once the move is done.
    EXPECT_FALSE(w.desktop.dock().getAutoHideEnabled());
    EXPECT_EQ(m.dockStyle().edge, DockEdge::right);
    EXPECT_EQ(m.activeSetup()->dock.edge, DockEdge::right);
    EXPECT_EQ(dockDisplay(), 2u);
    EXPECT_EQ(m.status(), TholmStatus::tholmed);

    m.setDockEdge(DockEdge::left); // touches the first display: not available
    EXPECT_FALSE(m.isMoving());
}

TEST_F(DockTest, ADisplayThatCannotTakeTheEdgeGetsTheFirstFreeOne) {
    tholmToSecond();
    m.setDockEdge(DockEdge::right);
    w.settle();
    m.tholmDock(m.displays()[0].uuid); // its right edge touches the second display
    EXPECT_TRUE(m.isMoving());
    w.settle();
    // The right edge of the first display touches the second display, so the bottom edge is chosen
    // instead.
    EXPECT_EQ(m.dockStyle().edge, DockEdge::bottom);
    EXPECT_EQ(w.dockSystem.currentStyle().edge, DockEdge::bottom);
    EXPECT_EQ(dockDisplay(), 1u);
}

TEST_F(DockTest, RestartHidesTheDockUntilTheRelaunchIsRecovered) {
    tholmToSecond();
    m.restartDock();
    EXPECT_TRUE(AppModelPeer(m).isMaskingWithAutohide());
    // The wait covers the relaunch, after which the mask is lifted and the new process is adopted.
    w.settle(seconds(3));
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Dock relaunched")));
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
    EXPECT_FALSE(w.desktop.dock().getAutoHideEnabled());
    EXPECT_EQ(dockDisplay(), 2u);
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_EQ(AppModelPeer(m).dockPID(), w.desktop.dock().processId());
}

TEST_F(DockTest, TheRecoveryForcesTheDockAgainWhileItsMoveFails) {
    tholmToSecond();
    w.desktop.dockPlacement().parameters().pushThreshold = 1000; // the first forced move fails
    m.restartDock();
    const auto failedOnce = [this] {
        return !w.log.messages(QStringLiteral("DockMover")).filter(QStringLiteral("did not move")).isEmpty();
    };
    ASSERT_TRUE(w.executor.advanceUntil(failedOnce, seconds(4)));
    // Restoring a normal threshold lets the next forced attempt during recovery succeed.
    w.desktop.dockPlacement().parameters().pushThreshold = 8;
    w.settle();
    EXPECT_FALSE(m.lastMoveFailed());
    EXPECT_EQ(dockDisplay(), 2u);
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
}

TEST_F(DockTest, ARestartedDockThatStaysAwayIsUnmaskedAfterTenSeconds) {
    tholmToSecond();
    w.desktop.dock().setStaysDown(true);
    m.restartDock();
    // The mask holds at 9.99 s and is gone at 10.01 s, however long the Dock stays away.
    w.executor.advance(seconds(9.99));
    EXPECT_TRUE(AppModelPeer(m).isMaskingWithAutohide());
    w.executor.advance(seconds(0.02));
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
}

TEST_F(DockTest, RestartWithoutAGuardedTargetIsRecoveredAfterAPause) {
    m.restartDock(); // the target is the main display
    EXPECT_FALSE(AppModelPeer(m).isMaskingWithAutohide());
    w.settle();
    EXPECT_TRUE(w.modelLog().contains(QStringLiteral("Dock relaunched")));
    EXPECT_EQ(AppModelPeer(m).dockPID(), w.desktop.dock().processId());

    // If the Dock refuses to be terminated, the restart fails and is logged as an error.
    w.desktop.dock().setRefusesForceTerminate(true);
    m.restartDock();
    EXPECT_TRUE(w.log.messages(QStringLiteral("AppModel"), LogLevel::error)
                    .contains(QStringLiteral("Dock restart failed")));
}

namespace {
struct RequestDuringMove {
    const char* name;
    std::function<void(AppModel&)> request;
};

// Every push of every move came at least one pause after the one before: no pause was cut short.
bool pushesPaced(const std::vector<sim::PostedEvent>& posted) {
    std::optional<Instant> last;
    for (const sim::PostedEvent& event : posted) {
        if (event.delta == Point{})
            continue;
        if (last && event.when - *last < std::chrono::milliseconds(10))
            return false;
        last = event.when;
    }
    return true;
}
} // namespace

TEST(AppModelEnforcement, ARequestDuringAMoveNeitherCutsItShortNorIsLost) {
    const RequestDuringMove cases[] = {
        {"window shown", [](AppModel& m) { m.refreshStatus(); }},
        {"click on the target", [](AppModel& m) { m.tholmDock(m.displays()[1].uuid); }},
        {"Move Dock Now",
         [](AppModel& m) {
             m.setLastMoveFailed(false);
             m.scheduleEnforce(Duration::zero());
         }},
        {"switch off and on",
         [](AppModel& m) {
             m.setTholmEnabled(false);
             m.setTholmEnabled(true);
         }},
    };
    for (const RequestDuringMove& c : cases) {
        // Each request is tried both during a move that succeeds and during one that fails on all
        // its attempts.
        for (const bool arrives : {true, false}) {
            ModelWorld w;
            AppModel& m = w.started();
            m.tholmDock(m.displays()[1].uuid);
            w.settle();
            sim::DockPlacement& placement = w.desktop.dockPlacement();
            placement.parameters().pushThreshold = arrives ? 24 : 1000; // late in attempt 1, or never
            placement.placeOn(1);
            w.executor.runUntilIdle();
            // Earlier pushes and log lines are cleared, so only this move's pushes and messages
            // are checked.
            w.desktop.pointerEvents().clearPosted();
            w.log.clear();
            m.scheduleEnforce(Duration::zero());
            const Instant start = w.executor.now();
            // The request is made 0.17 s into the move, while the mover is busy.
            w.executor.advance(seconds(0.17));
            ASSERT_TRUE(AppModelPeer(m).moverIsMoving()) << c.name;
            c.request(m);
            const auto failed = [&w] {
                return w.log.messages(QStringLiteral("DockMover"))
                    .filter(QStringLiteral("did not move"))
                    .size();
            };
            if (!arrives) {
                ASSERT_TRUE(w.executor.advanceUntil([&] { return failed() == 1; }, seconds(5))) << c.name;
                // All three attempts of about 0.53 s each must have run, which makes at least 1.59
                // s.
                EXPECT_GE(w.executor.now() - start, seconds(3 * 0.53)) << c.name << ": all three attempts";
            }
            w.settle();
            EXPECT_TRUE(pushesPaced(w.desktop.pointerEvents().posted())) << c.name;
            EXPECT_FALSE(m.isMoving()) << c.name;
            if (arrives) {
                EXPECT_EQ(failed(), 0) << c.name;
                EXPECT_FALSE(m.lastMoveFailed()) << c.name;
                EXPECT_EQ(m.status(), TholmStatus::tholmed) << c.name;
                EXPECT_EQ(placement.displayId(), 2u) << c.name;
            } else {
                // The request made during the failing move runs a second move once the first ends,
                // and that move fails as well.
                EXPECT_EQ(failed(), 2) << c.name << ": the request is served after the move";
            }
        }
    }
}

namespace {
struct DockAway {
    const char* name;
    bool guarded;                                     // the Dock is kept on the second display
    std::function<void(ModelWorld&, AppModel&)> away; // sends the Dock away
};
} // namespace

TEST(AppModelEnforcement, NothingIsMovedWhileTheDockIsAwayAndTheRelaunchEnforcesOnceItIsBack) {
    const DockAway cases[] = {
        {"restart, kept on the main display", false, [](ModelWorld&, AppModel& m) { m.restartDock(); }},
        {"restart, auto-hidden by the user", true,
         [](ModelWorld&, AppModel& m) {
             m.setAutohide(true); // no temporary auto-hide: only enforcement could act meanwhile
             m.restartDock();
         }},
        {"the Dock quits", true, [](ModelWorld& w, AppModel&) { w.desktop.dock().exit(); }},
    };
    for (const DockAway& c : cases) {
        ModelWorld w;
        AppModel& m = w.started();
        if (c.guarded)
            m.tholmDock(m.displays()[1].uuid);
        w.settle();
        w.desktop.pointerEvents().clearPosted();
        w.log.clear();
        c.away(w, m);
        const Instant start = w.executor.now();
        // The panel is shown, then "Move Dock Now", while the Dock is away and again once it is back
        // (0.5 s) but its relaunch not yet handled (1.5 s later).
        for (const double at : {0.1, 0.2, 0.9, 1.0}) {
            // Each step advances to an offset measured from `start`, not by `at` itself.
            w.executor.advance(seconds(at) - (w.executor.now() - start));
            m.refreshStatus();
            m.setLastMoveFailed(false);
            m.scheduleEnforce(Duration::zero());
        }
        // This stops 0.01 s short of 2.3 s (0.5 + 1.5 + 0.3). By then there must be no pushes and
        // no mover messages at all.
        w.executor.advance(seconds(0.5 + 1.5 + 0.3) - (w.executor.now() - start) - seconds(0.01));
        EXPECT_TRUE(w.desktop.pointerEvents().posted().empty()) << c.name;
        EXPECT_TRUE(w.log.messages(QStringLiteral("DockMover")).isEmpty()) << c.name;
        w.settle();
        EXPECT_EQ(w.desktop.dockPlacement().displayId(), c.guarded ? 2u : 1u) << c.name;
        // Only the guarded cases move the Dock, with one mover message once the relaunch is
        // handled.
        EXPECT_EQ(w.log.messages(QStringLiteral("DockMover")).size(), c.guarded ? 1 : 0) << c.name;
        EXPECT_FALSE(m.lastMoveFailed()) << c.name;
    }
}
