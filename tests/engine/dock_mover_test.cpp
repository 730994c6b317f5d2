// The Dock mover on the simulated desktop: where it pushes, its events and pauses to the
// millisecond, its looks for the Dock, the cursor, and the end of a move however the move ends.
#include "dock_mover_fixture.h"
#include "support/virtual_executor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace plenthorn::sim {
// gtest finds this overload by argument-dependent lookup, so it must stay in the sim namespace.
// Failure messages then show each event's location, delta, time in milliseconds from the clock's
// epoch, and whether it lacked a source.
void PrintTo(const PostedEvent& e, std::ostream* os) {
    *os << "{(" << e.location.x << ", " << e.location.y << ") d(" << e.delta.x << ", " << e.delta.y << ") at "
        << std::chrono::duration_cast<std::chrono::milliseconds>(e.when.time_since_epoch()).count() << " ms"
        << (e.hasSource ? "" : " no source") << "}";
}
} // namespace plenthorn::sim

using namespace plenthorn;
using namespace plenthorn::testing;
using namespace std::chrono_literals;

namespace {

// home is where the pointer starts and where every finished move puts it back; down is the
// per-event push for the bottom edge, 4 points.
constexpr Point home{500, 500};
constexpr Point down{0, 4};
// Display 2's bottom edge, free over its whole width: the summon point and the alternate point.
constexpr Point summonB{2880, 1079};
// 1960 is display 2's left edge (1920) plus 40, the alternate point for a free bottom edge, while
// the summon point above is the edge's middle, 1920 + 960.
constexpr Point alternateB{1960, 1079};

sim::PostedEvent posted(Point at, Point delta, Instant when, bool source = true) {
    // Every expected event is a mouse move posted at the HID tap location; source says whether an
    // event source was attached.
    return {EventType::mouseMoved, at, delta, TapLocation::hid, source, when};
}

// An attempt's start event and its first `pushes` pushes, from `start`.
std::vector<sim::PostedEvent> attempt(Point at, Point d, int pushes, Instant start) {
    // The start event sits 24 steps of d back from the push point with no delta. For a bottom push
    // at y 1079 that is 1079 - 24 * 4 = 983; the pushes then follow every 10 ms.
    std::vector<sim::PostedEvent> out{posted({at.x - 24 * d.x, at.y - 24 * d.y}, {}, start)};
    for (int k = 1; k <= pushes; ++k)
        out.push_back(posted(at, d, start + k * 10ms));
    return out;
}

// Concatenates expected event lists so a whole run can be written as a sum of attempts.
std::vector<sim::PostedEvent> operator+(std::vector<sim::PostedEvent> a,
                                        const std::vector<sim::PostedEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Display 1 (main) and display 2 side by side; the Dock is on display 1's bottom edge and moves
// after 6 pushes, showing 10 ms later. The pointer starts at `home`.
void setUpTwoDisplays(MoverWorld& w) {
    attachDisplays(w.world, {{1, {0, 0, 1920, 1080}}, {2, {1920, 0, 1920, 1080}}});
    // With 6 pushes needed and 10 ms latency, pushes at 10 ms steps move the Dock at 60 ms, and it
    // shows at 70 ms.
    w.placement().parameters().pushThreshold = 6;
    w.placement().parameters().relocationLatency = 10ms;
    w.world.desktop.pointer().warp(home);
}

class MoverOnTwoDisplays : public DockMoverTest {
protected:
    MoverOnTwoDisplays() { setUpTwoDisplays(*this); }
    // No attempt of 32 pushes reaches 1000, so the Dock never moves and all three attempts run.
    void neverMoves() { placement().parameters().pushThreshold = 1000; }
};

TEST(DockMoverGeometry, PushPointsPerEdgeAndFreeStretch) {
    const Rect main{0, 0, 1920, 1080};
    struct Case {
        std::string name;
        DockEdge edge;
        Rect target;
        std::vector<Rect> others;
        std::optional<Point> summon;
        std::optional<Point> alternate;
    };
    // The cases show the alternate point sits 40 in from the start of the free stretch, 0 + 40 or
    // 600 + 40, and is dropped when the middle is no more than 40 past it: 80 against 40, 50
    // against 40, 540 against 540. The summon point is the middle of the display's edge, one point
    // inside the right and bottom edges.
    const std::vector<Case> cases{
        {"whole free bottom edge",
         DockEdge::bottom,
         main,
         {{1920, 0, 1920, 1080}},
         Point{960, 1079},
         Point{40, 1079}},
        {"bottom free from 600",
         DockEdge::bottom,
         main,
         {{-400, 1080, 1000, 800}},
         Point{960, 1079},
         Point{640, 1079}},
        {"middle exactly 40 past the alternate",
         DockEdge::bottom,
         {0, 0, 160, 100},
         {},
         Point{80, 99},
         std::nullopt},
        {"free stretch 0 to 100 around 50",
         DockEdge::bottom,
         {0, 0, 100, 100},
         {},
         Point{50, 99},
         std::nullopt},
        {"left edge", DockEdge::left, {-1920, 0, 1920, 1080}, {main}, Point{-1920, 540}, Point{-1920, 40}},
        {"right edge", DockEdge::right, {1920, 0, 1920, 1080}, {main}, Point{3839, 540}, Point{3839, 40}},
        {"right edge free below 500",
         DockEdge::right,
         main,
         {{1920, -300, 1000, 800}},
         Point{1919, 540},
         std::nullopt},
        {"half-shared bottom edge",
         DockEdge::bottom,
         main,
         {{0, 1080, 960, 600}},
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoverWorld w;
        w.ax().setTrusted(false); // the Dock is never found: all three attempts run
        std::vector<DisplayInfo> list{displayOf(1, c.target)};
        for (const Rect& other : c.others)
            list.push_back(displayOf(static_cast<DisplayId>(list.size() + 1), other));
        const auto result = w.runMove(list[0], list, c.edge, true);
        EXPECT_EQ(result, false);
        const auto& events = w.events().posted();
        if (!c.summon) {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(w.lines(LogLevel::notice),
                      QStringList{QStringLiteral(
                          "The bottom edge of Display 1 is fully shared with other displays")});
            EXPECT_EQ(w.cursor().hides(), 0);
            continue;
        }
        // 100 events are three attempts of one start event plus 32 pushes (3 * 33 = 99) and the
        // final put-back of the pointer.
        ASSERT_EQ(events.size(), 100u);
        const Point d = c.edge == DockEdge::left    ? Point{-4, 0}
                        : c.edge == DockEdge::right ? Point{4, 0}
                                                    : down;
        // Only the first attempt uses the alternate point when there is one; the second and third
        // push at the summon point.
        const Point first = c.alternate.value_or(*c.summon);
        EXPECT_EQ(events[0].location, (Point{first.x - 24 * d.x, first.y - 24 * d.y}));
        EXPECT_EQ(events[1].location, first);
        EXPECT_EQ(events[1].delta, d);
        // Index 33 opens the second attempt and index 66 the third, which repeats the second's
        // start; index 98 is the third attempt's last push.
        EXPECT_EQ(events[33].location, (Point{c.summon->x - 24 * d.x, c.summon->y - 24 * d.y}));
        EXPECT_EQ(events[34].location, *c.summon);
        EXPECT_EQ(events[66].location, events[33].location);
        EXPECT_EQ(events[98].location, *c.summon);
    }
}

TEST_F(MoverOnTwoDisplays, FoundAfterTheEighthPushEndsTheMove) {
    cursor().associateMouseAndCursorPosition(false); // the move ties the cursor to the pointer again
    MoveRun run = start(display(2), displays(), DockEdge::bottom, false);
    const Instant t0 = world.executor.now();
    // Running without advancing time lets the move start, so the cursor is already hidden and the
    // source's suppression interval is zero before any push.
    world.executor.runUntilIdle();
    EXPECT_TRUE(mover.isMoving());
    EXPECT_FALSE(cursor().isVisible());
    EXPECT_EQ(events().lastSourceSuppressionInterval(), 0.0);
    // The eight pushes land at 10 to 80 ms; the result is not ready at 89 ms and appears at 90 ms,
    // together with the pointer's return home.
    world.executor.advance(89ms);
    EXPECT_FALSE(run.result->has_value());
    world.executor.advance(1ms);
    EXPECT_EQ(*run.result, true);

    EXPECT_EQ(events().posted(), attempt(alternateB, down, 8, t0) + std::vector{posted(home, {}, t0 + 90ms)});
    EXPECT_EQ(lines(LogLevel::info), QStringList{QStringLiteral("Dock moved to Display 2 in 0.09 seconds")});
    EXPECT_EQ(placement().displayId(), 2u);
    EXPECT_EQ(world.desktop.pointer().location(), home);
    // One warp home, the cursor tied to the pointer again and shown, the one hide matched, no
    // event source left open and the shared context no longer marking the cursor hidden.
    EXPECT_EQ(cursor().warps(), 1);
    EXPECT_TRUE(cursor().isAssociated());
    EXPECT_TRUE(cursor().isVisible());
    EXPECT_EQ(cursor().hides(), 1);
    EXPECT_EQ(events().liveSources(), 0);
    EXPECT_FALSE(mover.isMoving());
    EXPECT_FALSE(context.cursorHidden);
}

TEST_F(MoverOnTwoDisplays, SecondAttemptPushesAtTheSummonPoint) {
    // The dead stretch on display 2 from x 1920 to 2000 covers the alternate point at 1960, so the
    // first attempt's 32 pushes do nothing.
    placement().parameters().deadStretches = {{2, 1920, 2000}};
    MoveRun run = start(display(2), displays(), DockEdge::bottom, false);
    const Instant t0 = world.executor.now();
    world.executor.advance(620ms);
    EXPECT_EQ(*run.result, true);
    EXPECT_EQ(events().posted(), attempt(alternateB, down, 32, t0) + attempt(summonB, down, 8, t0 + 530ms) +
                                     std::vector{posted(home, {}, t0 + 620ms)});
    EXPECT_EQ(lines(LogLevel::info), QStringList{QStringLiteral("Dock moved to Display 2 in 0.62 seconds")});
}

// A Dock that shows only after the last push of an attempt is found by the checks that follow.
TEST(DockMoverLooks, ADockShowingAfterTheLastPushIsFoundByTheChecks) {
    struct Case {
        int pushesNeeded;
        Duration latency;
        Duration foundAfter;
    };
    // With 29 pushes and 100 ms latency the Dock moves at 290 ms and shows at 390 ms, after the
    // last push at 320 ms, and is found at 410 ms. With 32 pushes and 200 ms it shows at 520 ms
    // and is found at 530 ms, just before a second attempt would start.
    for (const Case& c : {Case{29, 100ms, 410ms}, Case{32, 200ms, 530ms}}) {
        SCOPED_TRACE(c.pushesNeeded);
        MoverWorld w;
        setUpTwoDisplays(w);
        w.placement().parameters().pushThreshold = c.pushesNeeded;
        w.placement().parameters().relocationLatency = c.latency;
        const Instant t0 = w.world.executor.now();
        EXPECT_EQ(w.runMove(w.display(2), w.displays(), DockEdge::bottom, false), true);
        EXPECT_EQ(w.events().posted(),
                  attempt(alternateB, down, 32, t0) + std::vector{posted(home, {}, t0 + c.foundAfter)});
        EXPECT_EQ(w.lines(LogLevel::info),
                  QStringList{QStringLiteral("Dock moved to Display 2 in %1 seconds")
                                  .arg(std::chrono::duration<double>(c.foundAfter).count())});
    }
}

TEST(DockMoverLooks, ElapsedSecondsAreWrittenOutInFull) {
    // The text is plain decimal with at least one fractional digit: 2 s becomes 2.0, 1 ns is
    // written with nine decimals, and 86400 s stays without an exponent.
    const std::vector<std::pair<Duration, const char*>> cases{
        {90ms, "0.09 seconds"},       {2s, "2.0 seconds"},     {10us, "0.00001 seconds"},
        {1ns, "0.000000001 seconds"}, {1500ms, "1.5 seconds"}, {86400s, "86400.0 seconds"},
    };
    for (const auto& [elapsed, text] : cases)
        EXPECT_EQ(DockMover::secondsText(elapsed), QString::fromLatin1(text)) << text;
}

TEST_F(MoverOnTwoDisplays, FailsAfterThreeAttemptsWithExactCountsAndTime) {
    neverMoves();
    MoveRun run = start(display(2), displays(), DockEdge::bottom, false);
    const Instant t0 = world.executor.now();
    world.executor.advance(1589ms);
    EXPECT_FALSE(run.result->has_value());
    EXPECT_FALSE(cursor().isVisible());
    world.executor.advance(1ms);
    EXPECT_EQ(*run.result, false);

    // Attempts start at 0, 530 and 1060 ms, and the pointer goes home at 3 * 530 = 1590 ms; the
    // cursor stays hidden until that last event.
    EXPECT_EQ(events().posted(), attempt(alternateB, down, 32, t0) + attempt(summonB, down, 32, t0 + 530ms) +
                                     attempt(summonB, down, 32, t0 + 1060ms) +
                                     std::vector{posted(home, {}, t0 + 1590ms)});
    EXPECT_EQ(ax().applicationElementsCreated(), 39); // 8 looks during the pushes and 5 after, per attempt
    EXPECT_EQ(lines(LogLevel::error), QStringList{QStringLiteral("Dock did not move to Display 2")});
    // A failed move logs only the error, and no info line.
    EXPECT_TRUE(lines(LogLevel::info).isEmpty());
    EXPECT_EQ(world.desktop.pointer().location(), home);
    EXPECT_TRUE(cursor().isVisible());
    EXPECT_EQ(events().liveSources(), 0);
    EXPECT_FALSE(mover.isMoving());
}

// The Dock quits (or quits and is launched again) while the move pushes: the move ends at its next
// step, puts the pointer back and shows the cursor, and reports no failure of its own.
TEST(DockMoverDockGone, EndsAtItsNextStepWhenItsDockGoes) {
    struct Case {
        const char* name;
        Duration relaunchDelay;
    };
    const Case cases[] = {{"down", 5s}, {"launched again", 0ms}};
    for (const Case& c : cases) {
        MoverWorld w;
        setUpTwoDisplays(w);
        w.placement().parameters().pushThreshold = 1000;
        // A zero relaunch delay brings a Dock back at once, and the move still counts its Dock as
        // gone and ends.
        w.world.desktop.dock().parameters().relaunchDelay = c.relaunchDelay;
        MoverWorld::MoveRun run = w.start(w.display(2), w.displays(), DockEdge::bottom, false);
        // By 105 ms ten pushes have been posted. The next step comes within 10 ms, and it only
        // puts the pointer back.
        w.world.executor.advance(105ms);
        w.world.desktop.dock().exit();
        const std::size_t postedBefore = w.events().posted().size();
        w.world.executor.advance(10ms);
        ASSERT_TRUE(run.result->has_value()) << c.name;
        EXPECT_EQ(*run.result, false) << c.name;
        const auto& posted = w.events().posted();
        ASSERT_EQ(posted.size(), postedBefore + 1) << c.name << ": only the pointer put back";
        EXPECT_EQ(posted.back().delta, (Point{0, 0})) << c.name;
        EXPECT_TRUE(w.cursor().isVisible()) << c.name;
        EXPECT_FALSE(w.mover.isMoving()) << c.name;
        EXPECT_TRUE(w.lines(LogLevel::error).isEmpty()) << c.name;
    }
}

// A second move while the first waits for the buttons or pauses between pushes.
TEST(DockMoverBusy, ASecondMoveWhileOneRunsDoesNothing) {
    for (const bool buttonHeld : {false, true}) {
        SCOPED_TRACE(buttonHeld ? "waiting for the buttons" : "between pushes");
        MoverWorld w;
        setUpTwoDisplays(w);
        // With the button held the first move is still waiting at 150 ms; without it, the move is
        // between pushes at 35 ms.
        w.events().setButtonDown(MouseButton::left, buttonHeld);
        MoverWorld::MoveRun first = w.start(w.display(2), w.displays(), DockEdge::bottom, false);
        w.world.executor.advance(buttonHeld ? 150ms : 35ms);
        const std::size_t before = w.events().posted().size();
        MoverWorld::MoveRun second = w.start(w.display(2), w.displays(), DockEdge::bottom, false);
        w.world.executor.runUntilIdle();
        // The second move returns false at once, posts nothing and leaves the first running.
        EXPECT_EQ(*second.result, false);
        EXPECT_EQ(w.events().posted().size(), before);
        EXPECT_TRUE(w.mover.isMoving());
        w.events().setButtonDown(MouseButton::left, false);
        w.world.executor.advance(6s);
        EXPECT_EQ(*first.result, true);
        // The single log record is the first move's success line, and the one event source shows
        // the refused move never made its own.
        EXPECT_EQ(w.world.log.records().size(), 1u);
        EXPECT_EQ(w.events().sourcesCreated(), 1);
    }
}

TEST(DockMoverForce, LocatesByFrameOrInsetAsAllowed) {
    struct Case {
        std::string name;
        bool trusted;
        bool force;
        std::function<void(MoverWorld&)> setUp;
        bool expected;
    };
    auto none = [](MoverWorld&) {};
    auto childrenFail = [](MoverWorld& w) {
        w.ax().overrideAttribute(sim::Accessibility::Target::application, QStringLiteral("AXChildren"),
                                 {axError::cannotComplete, {}});
    };
    auto autohide = [](MoverWorld& w) { w.world.desktop.dock().setAutoHideEnabled(true); };
    // Without force, a Dock whose frame cannot be read is located by its screen inset on the Dock
    // edge; with force only the frame counts. A forced move reads an auto-hidden bar's frame, and
    // an auto-hidden Dock leaves no inset to fall back on.
    const std::vector<Case> cases{
        {"frame", true, false, none, true},
        {"frame, forced", true, true, none, true},
        {"no permission: the inset", false, false, none, true},
        {"no permission, forced: never found", false, true, none, false},
        {"unreadable tree: the inset", true, false, childrenFail, true},
        {"unreadable tree, forced", true, true, childrenFail, false},
        {"auto-hidden, forced: the hidden bar's frame", true, true, autohide, true},
        {"auto-hidden without permission: no inset", false, false, autohide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoverWorld w;
        setUpTwoDisplays(w);
        c.setUp(w);
        w.ax().setTrusted(c.trusted);
        EXPECT_EQ(w.runMove(w.display(2), w.displays(), DockEdge::bottom, c.force), c.expected);
        EXPECT_EQ(w.placement().displayId(), 2u); // the pushes moved it either way
    }
}

TEST(DockMoverEnvironment, ButtonsWindowServerPointerAndEvents) {
    struct Expected {
        Duration firstEvent = 0ms;
        bool result = true;
        int hides = 1;
        // The default ten events are one start event, eight pushes and the return home.
        std::size_t events = 10;
        int warps = 1;
        bool hasSource = true;
    };
    struct Case {
        std::string name;
        std::function<void(MoverWorld&)> setUp;
        Expected expected;
    };
    auto releaseAt = [](MoverWorld& w, Duration after) {
        // The release is scheduled on the virtual clock. w is captured by reference, so the
        // callback must run before the case's world goes away.
        w.world.executor.scheduleAfter(after, [&w] { w.events().setButtonDown(MouseButton::left, false); });
    };
    const std::vector<Case> cases{
        {"nothing in the way", [](MoverWorld&) {}, {}},
        {"left button held",
         [](MoverWorld& w) { w.events().setButtonDown(MouseButton::left, true); },
         {.firstEvent = 5s}},
        {"right button held",
         [](MoverWorld& w) { w.events().setButtonDown(MouseButton::right, true); },
         {.firstEvent = 5s}},
        {"left button let go after 250 ms",
         [&](MoverWorld& w) {
             w.events().setButtonDown(MouseButton::left, true);
             releaseAt(w, 250ms);
         },
         {.firstEvent = 300ms}},
        {"no window-server library",
         [](MoverWorld& w) { w.world.desktop.libraries().remove(windowServer::libraryPath); },
         {.hides = 0}},
        {"no property function",
         [](MoverWorld& w) {
             w.world.desktop.libraries().removeSymbol(
                 windowServer::libraryPath, QString::fromLatin1(windowServer::setConnectionPropertyName));
         },
         {.hides = 0}},
        {"no connection function",
         [](MoverWorld& w) {
             w.world.desktop.libraries().removeSymbol(
                 windowServer::libraryPath, QString::fromLatin1(windowServer::mainConnectionIdName));
         },
         {.hides = 0}},
        {"property refused",
         [](MoverWorld& w) { w.world.desktop.windowServer().setPropertyError(1000); },
         {.hides = 0}},
        {"cursor cannot be hidden", [](MoverWorld& w) { w.cursor().setHideError(1004); }, {.hides = 0}},
        {"no pointer location",
         [](MoverWorld& w) { w.events().setLocationUnavailable(true); },
         {.events = 9, .warps = 0}},
        {"no event source",
         [](MoverWorld& w) { w.events().setSourceCreationFails(true); },
         {.hasSource = false}},
        {"events cannot be made",
         [](MoverWorld& w) { w.events().setMouseEventCreationFails(true); },
         {.result = false, .events = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoverWorld w;
        setUpTwoDisplays(w);
        c.setUp(w);
        const Instant t0 = w.world.executor.now();
        EXPECT_EQ(w.runMove(w.display(2), w.displays(), DockEdge::bottom, false), c.expected.result);
        const auto& events = w.events().posted();
        ASSERT_EQ(events.size(), c.expected.events);
        if (!events.empty()) {
            EXPECT_EQ(events.front().when - t0, c.expected.firstEvent);
            EXPECT_EQ(events.front().hasSource, c.expected.hasSource);
        }
        EXPECT_EQ(w.cursor().hides(), c.expected.hides);
        // Every hide is matched by a show, so the cursor ends visible whatever failed.
        EXPECT_EQ(w.cursor().shows(), c.expected.hides);
        EXPECT_EQ(w.cursor().warps(), c.expected.warps);
        EXPECT_TRUE(w.cursor().isVisible());
        EXPECT_EQ(w.events().liveSources(), 0);
        EXPECT_FALSE(w.mover.isMoving());
    }
}

TEST_F(MoverOnTwoDisplays, BackgroundHidingIsSetUpOnceAndEveryMoveHidesAgain) {
    EXPECT_EQ(runMove(display(2), displays(), DockEdge::bottom, false), true);
    EXPECT_EQ(runMove(display(1), displays(), DockEdge::bottom, false), true);
    EXPECT_EQ(cursor().hides(), 2);
    EXPECT_EQ(cursor().shows(), 2);
    // The window-server property is set and its library opened once across both moves, while each
    // move hides and shows the cursor again.
    EXPECT_EQ(world.desktop.windowServer().propertyCalls(), 1);
    EXPECT_EQ(world.desktop.libraries().openCount(windowServer::libraryPath), 1);
}

TEST_F(MoverOnTwoDisplays, AFailedSetUpIsKeptForTheProcess) {
    world.desktop.windowServer().setPropertyError(1000);
    EXPECT_EQ(runMove(display(2), displays(), DockEdge::bottom, false), true);
    world.desktop.windowServer().setPropertyError(0);
    EXPECT_EQ(runMove(display(1), displays(), DockEdge::bottom, false), true);
    // A refused set-up is remembered in the context, so the second move does not retry even after
    // the error is cleared.
    EXPECT_EQ(cursor().hides(), 0);
    EXPECT_EQ(world.desktop.windowServer().propertyCalls(), 1);

    // Resetting the context stands for a new process, which tries the set-up again and can hide
    // the cursor.
    context.reset(); // a new process
    EXPECT_EQ(runMove(display(2), displays(), DockEdge::bottom, false), true);
    EXPECT_EQ(cursor().hides(), 1);
}

TEST_F(MoverOnTwoDisplays, ACursorHiddenByAnotherMoveIsLeftToIt) {
    // The flag says another move already hid the cursor, so this move neither hides nor shows it
    // and leaves the flag set.
    context.cursorHidden = true;
    EXPECT_EQ(runMove(display(2), displays(), DockEdge::bottom, false), true);
    EXPECT_EQ(cursor().hides(), 0);
    EXPECT_EQ(cursor().shows(), 0);
    EXPECT_TRUE(context.cursorHidden);
}

TEST_F(MoverOnTwoDisplays, CancellingTheAwaitingTaskCutsPausesShortButTheMoveRunsToItsEnd) {
    neverMoves();
    MoveRun run = start(display(2), displays(), DockEdge::bottom, false);
    world.executor.advance(25ms);
    const Instant cancelledAt = world.executor.now();
    // Three events (start, pushes at 10 and 20 ms) are posted by 25 ms. After the cancel every
    // pause ends at once: the remaining 97 events are stamped with the cancel time, and the clock
    // does not move.
    run.handle.cancel();
    world.executor.runUntilIdle();
    EXPECT_EQ(*run.result, false);
    EXPECT_EQ(world.executor.now(), cancelledAt);
    const auto& list = events().posted();
    ASSERT_EQ(list.size(), 100u);
    EXPECT_EQ(list[3].when, cancelledAt);
    EXPECT_EQ(list.back(), posted(home, {}, cancelledAt));
    EXPECT_EQ(lines(LogLevel::error), QStringList{QStringLiteral("Dock did not move to Display 2")});
    EXPECT_TRUE(cursor().isVisible());
    EXPECT_EQ(events().liveSources(), 0);
    EXPECT_FALSE(mover.isMoving());
}

TEST_F(MoverOnTwoDisplays, ADestroyedMoveStillPutsEverythingBack) {
    MoveRun run;
    {
        // The move runs on an executor of its own; destroying it mid-move destroys the move itself
        // before it returns.
        VirtualExecutor tasks; // the executor the move runs on goes away mid-move
        run = start(display(2), displays(), DockEdge::bottom, false, &tasks);
        tasks.advance(25ms);
        EXPECT_TRUE(mover.isMoving());
        EXPECT_FALSE(cursor().isVisible());
        EXPECT_EQ(events().liveSources(), 1);
        EXPECT_EQ(events().posted().size(), 3u);
    }
    // The result is never set, yet tearing down the move posts the return home as a fourth event,
    // warps the pointer, shows the cursor, closes the source and releases the mover.
    EXPECT_FALSE(run.result->has_value());
    EXPECT_EQ(events().posted().size(), 4u);
    EXPECT_EQ(events().posted().back().location, home);
    EXPECT_EQ(world.desktop.pointer().location(), home);
    EXPECT_EQ(cursor().warps(), 1);
    EXPECT_TRUE(cursor().isVisible());
    EXPECT_FALSE(context.cursorHidden);
    EXPECT_EQ(events().liveSources(), 0);
    EXPECT_FALSE(mover.isMoving());
    EXPECT_EQ(runMove(display(2), displays(), DockEdge::bottom, false), true); // the mover is free again
}

} // namespace
