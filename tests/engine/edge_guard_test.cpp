// The edge guard on the simulated desktop: start and stop, the trust gate, thread failure,
// corrections of real pointer events, disabled taps, and a race of all of them.
#include "common/sim_fixture.h"
#include "engine/edge_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// Log lines are read back under this category only, so lines() sees the guard's own messages and
// nothing else the simulated world writes.
const QString category = QStringLiteral("EdgeGuard");
const QString started = QStringLiteral("Edge guard started");
const QString stopped = QStringLiteral("Edge guard stopped");

// The bottom strip of the display at `x` (100 × 100 points), over its whole width.
GuardPlan bottomStripOf(double x) {
    // One bottom-edge zone on the display whose frame starts at x; its span runs along x over the
    // full width, so bottomStripOf(100) guards x from 100 up to 200.
    return GuardPlan{{GuardZone{DockEdge::bottom, Rect{x, 0, 100, 100}, Interval{x, x + 100}}}};
}
const GuardPlan planA = bottomStripOf(0);
const GuardPlan planB = bottomStripOf(100);
// On planA's strip, half a point above the bottom edge at y 100; the guard moves it to y 98. The B
// points sit at x 150, inside planB's span and outside planA's.
constexpr Point onStripA{50, 99.5};
constexpr Point correctedA{50, 98};
constexpr Point onStripB{150, 99.5};
constexpr Point correctedB{150, 98};

// world is declared first so taps and pointer bind to a constructed desktop; the guard lives in an
// optional so a test can destroy it with reset or replace it with emplace while the world stays
// up.
struct GuardWorld {
    SimWorld world;
    sim::EventTaps& taps = world.desktop.eventTaps();
    sim::Pointer& pointer = world.desktop.pointer();
    std::optional<EdgeGuard> guard;

    // startThread is handed to the guard so a test can make the thread start fail; the default is
    // EdgeGuard::startNamedThread.
    explicit GuardWorld(EdgeGuard::StartThread startThread = EdgeGuard::startNamedThread) {
        guard.emplace(taps, world.desktop.runLoops(), world.log, std::move(startThread));
    }
    QStringList lines() const { return world.log.messages(category); }
    // Gives nullptr when no tap is installed; the tests expect at most one tap at a time.
    EventTapRef tap() const {
        auto all = taps.taps();
        return all.empty() ? nullptr : all.front();
    }
};

struct EdgeGuardTest : ::testing::Test {
    GuardWorld w;
};

} // namespace

// Each case runs its ops on a fresh world with planA set, checking after every start that the
// serving thread carries the guard's name and priority.
TEST(EdgeGuard, StartAndStopTable) {
    struct Case {
        std::string name;
        std::string ops; // s = start, x = stop
        int tapsMade;
        QStringList log;
    };
    const std::vector<Case> cases{
        {"start twice", "ss", 1, {started}},
        {"stop when stopped", "x", 0, {}},
        {"stop then start", "sxs", 2, {started, stopped, started}},
        {"stop right after start", "sx", 1, {started, stopped}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardWorld w;
        w.guard->setPlan(planA);
        std::set<std::uint64_t> tapThreads;
        for (char op : c.ops) {
            if (op == 'x') {
                w.guard->stop();
                continue;
            }
            EXPECT_TRUE(w.guard->start());
            const auto status = w.taps.status(w.tap());
            ASSERT_TRUE(status.servingThread);
            EXPECT_EQ(status.servingThread->threadName, QStringLiteral("app.plenthorn.edge-guard"));
            EXPECT_EQ(status.servingThread->priority, ThreadPriority::userInteractive);
            // A second start of a running guard reuses its tap, so the set of thread serials grows
            // only when a tap is made.
            tapThreads.insert(status.servingThread->serial);
        }
        EXPECT_EQ(w.taps.createdCount(), c.tapsMade);
        EXPECT_EQ(static_cast<int>(tapThreads.size()), c.tapsMade); // a new thread for every new tap
        EXPECT_EQ(w.lines(), c.log);
        // Whether the guard should be running now follows from the last op alone.
        const bool running = c.ops.back() == 's';
        EXPECT_EQ(w.taps.taps().size(), running ? 1u : 0u);
        // move returns the location as delivered after the taps, so it is corrected only while a
        // guard is running.
        EXPECT_EQ(w.pointer.move(onStripA), running ? correctedA : onStripA);
    }
}

TEST_F(EdgeGuardTest, InstallsAnActiveSessionTapOnMovesAndDrags) {
    ASSERT_TRUE(w.guard->start());
    const auto status = w.taps.status(w.tap());
    EXPECT_TRUE(status.enabled);
    EXPECT_EQ(status.location, TapLocation::session);
    EXPECT_EQ(status.placement, TapPlacement::headInsert);
    EXPECT_EQ(status.options, TapOptions::defaultFilter);
    EXPECT_EQ(status.mask,
              (EventMask{1} << 5) | (EventMask{1} << 6) | (EventMask{1} << 7) | (EventMask{1} << 27));
    // The tap's user data is the guard's own address, which stays fixed because the optional holds
    // the guard in place.
    EXPECT_EQ(status.userData, &*w.guard);
}

TEST_F(EdgeGuardTest, UntrustedStartFailsWithOneErrorLine) {
    // Without trust the failure comes before any tap is made, and it leaves nothing behind that
    // would block a later start once trust returns.
    w.world.desktop.accessibility().setTrusted(false);
    EXPECT_FALSE(w.guard->start());
    EXPECT_EQ(w.lines(), QStringList{QStringLiteral("Could not create event tap")});
    EXPECT_EQ(w.world.log.count(category, LogLevel::error), 1);
    EXPECT_EQ(w.taps.createdCount(), 0);
    w.world.desktop.accessibility().setTrusted(true);
    EXPECT_TRUE(w.guard->start());
}

TEST(EdgeGuard, AThreadThatCannotStartLeavesTheGuardStopped) {
    int attempts = 0;
    // The first call fails without starting the thread, since the short-circuit skips
    // thread.start; later calls start it.
    GuardWorld w(
        [&](NamedThread& thread, const QString& name, ThreadPriority priority, std::function<void()> body) {
            return ++attempts > 1 && thread.start(name, priority, std::move(body));
        });
    w.guard->setPlan(planA);
    EXPECT_FALSE(w.guard->start());
    EXPECT_EQ(w.world.log.messages(category, LogLevel::error),
              QStringList{QStringLiteral("Could not start the edge guard thread")});
    EXPECT_TRUE(w.taps.taps().empty()); // the tap made for it is gone
    EXPECT_EQ(w.pointer.move(onStripA), onStripA);

    EXPECT_TRUE(w.guard->start()); // still stopped, so a new start makes a new tap
    // The count includes the tap made and removed during the failed start.
    EXPECT_EQ(w.taps.createdCount(), 2);
    EXPECT_EQ(w.pointer.move(onStripA), correctedA);
}

TEST_F(EdgeGuardTest, CorrectsPointerEventsOnTheStripsOfTheCurrentPlan) {
    w.guard->setPlan(planA);
    ASSERT_TRUE(w.guard->start());
    for (EventType type : {EventType::mouseMoved, EventType::leftMouseDragged, EventType::rightMouseDragged,
                           EventType::otherMouseDragged})
        EXPECT_EQ(w.pointer.move(onStripA, type), correctedA) << static_cast<int>(type);
    // Off the strip the pointer passes unchanged.
    EXPECT_EQ(w.pointer.move({50, 50}), (Point{50, 50}));
    sim::InputEvent click(EventType::leftMouseDown, onStripA);
    w.pointer.deliver(click);
    EXPECT_EQ(click.location, onStripA); // clicks are not tapped

    // A plan set while running takes effect at once, with no restart; the empty plan corrects
    // nothing.
    w.guard->setPlan(GuardPlan::empty());
    EXPECT_EQ(w.pointer.move(onStripA), onStripA);

    w.guard->setPlan(planB);
    EXPECT_EQ(w.guard->plan(), planB);
    EXPECT_EQ(w.pointer.move(onStripA), onStripA); // the replaced plan's strip no longer counts
    EXPECT_EQ(w.pointer.move(onStripB), correctedB);
    EXPECT_EQ(w.lines(), QStringList{started}); // ordinary events log nothing
}

TEST_F(EdgeGuardTest, ADisabledNotificationReenablesTheTapAndIsPassedOnUnchanged) {
    w.guard->setPlan(planA);
    ASSERT_TRUE(w.guard->start());
    const auto tap = w.tap();
    // Each disable reason reaches the tap as its own notification event type.
    for (auto [reason, type] : {std::pair{sim::TapDisabledReason::timeout, EventType::tapDisabledByTimeout},
                                {sim::TapDisabledReason::userInput, EventType::tapDisabledByUserInput}}) {
        // onStripA would be corrected if handled as a move, so an unchanged location shows the
        // notification skipped the plan.
        const auto answer = w.taps.disableTap(tap, reason, onStripA);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->type, type);
        EXPECT_EQ(answer->location, onStripA); // no plan lookup for a notification
        EXPECT_TRUE(w.taps.status(tap).enabled);
        EXPECT_EQ(w.pointer.move(onStripA), correctedA);
    }
    EXPECT_EQ(w.lines(), QStringList{started});
}

TEST_F(EdgeGuardTest, DestroyingARunningGuardRemovesItsTapAndEndsItsThread) {
    ASSERT_TRUE(w.guard->start());
    const auto tap = w.tap();
    // Destroying the guard while it runs must take down its tap, thread and run loop.
    w.guard.reset();
    EXPECT_FALSE(w.taps.status(tap).valid);
    EXPECT_FALSE(w.taps.status(tap).servingThread); // its thread and run loop are gone
    EXPECT_EQ(w.pointer.move(onStripA), onStripA);
}

// Meant for the tsan preset: the main thread swaps plans, starts, stops and replaces the guard,
// while a device thread moves the pointer and the system disables the tap now and then. Both sides
// are bounded by counts; the device stops early once the main thread is through.
TEST(EdgeGuard, StressPlansStartsAndStopsAgainstEventsOnAnotherThread) {
    constexpr int guards = 3, opsPerGuard = 40, maxEvents = 50000;
    GuardWorld w;
    // corrected counts moves changed to the expected correction for their point, and wrong counts
    // any other change. An unchanged move is allowed, since the guard may be stopped or hold
    // another plan; (50, 50) is on no strip, so any change there is wrong.
    std::atomic<int> wrong{0}, corrected{0}, delivered{0};
    std::atomic<bool> mainDone{false}, deviceDone{false};
    NamedThread device;
    device.start(QStringLiteral("device"), ThreadPriority::userInteractive, [&] {
        const Point points[] = {onStripA, onStripB, {50, 50}};
        const Point corrections[] = {correctedA, correctedB, {50, 50}};
        // delivered is bumped after each event, and letEventsPass watches it to pace the main
        // thread.
        for (int i = 0; i < maxEvents && !mainDone; ++i, ++delivered) {
            const Point p = points[i % 3];
            const Point got = w.pointer.move(p, i % 2 ? EventType::mouseMoved : EventType::leftMouseDragged);
            if (got != p)
                ++(got == corrections[i % 3] ? corrected : wrong);
            // Every 50th event disables each installed tap, by timeout when i is a multiple of 100
            // and by user input otherwise.
            if (i % 50 == 0)
                for (const auto& tap : w.taps.taps())
                    w.taps.disableTap(tap, i % 100 ? sim::TapDisabledReason::userInput
                                                   : sim::TapDisabledReason::timeout);
        }
        deviceDone = true;
    });
    // Lets some events through between two steps of the main thread.
    auto letEventsPass = [&] {
        // Waits for 20 more events, or gives up once the device has finished so the main thread
        // cannot spin after maxEvents.
        for (const int target = delivered + 20; delivered < target && !deviceDone;)
            std::this_thread::yield();
    };
    const GuardPlan plans[] = {planA, planB, GuardPlan::empty()};
    for (int g = 0; g < guards; ++g) {
        // emplace destroys the running guard before building the next one, while the device keeps
        // moving the pointer.
        if (g > 0)
            w.guard.emplace(w.taps, w.world.desktop.runLoops(), w.world.log);
        for (int i = 0; i < opsPerGuard; ++i) {
            w.guard->setPlan(plans[i % 3]);
            // With four ops against three plans, the stops fall on every plan in turn; a start may
            // land on an already running guard.
            if (i % 4 == 3)
                w.guard->stop();
            else
                EXPECT_TRUE(w.guard->start());
            letEventsPass();
        }
    }
    // The guard is reset only after the device thread is joined, so no event is in flight when the
    // last tap goes.
    mainDone = true;
    device.join();
    w.guard.reset();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(w.taps.taps().empty());
    EXPECT_GT(corrected.load(), 0); // the race did go through running taps
}
