// The simulated tap path: trust gate, order, threads, synchronous answers, disabling, run loops.
#include "common/loop_thread.h"
#include "common/sim_fixture.h"

#include <gtest/gtest.h>

#include <semaphore>
#include <string>
#include <vector>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

// Taps made with makeTap's default mask see only pointer moves, so the drag-only tap below stays
// silent.
constexpr EventMask movesOnly = eventMaskBit(EventType::mouseMoved);

// What a test tap does with each event; the trace is only touched while the deliverer waits.
struct TapScript {
    // Pushed into the shared trace, so a test can read the order in which the taps ran.
    std::string name;
    std::vector<std::string>* trace = nullptr;
    // The callback maps x to x * scaleX + addX, so the final pointer x shows which taps ran and in
    // what order.
    double addX = 0;
    double scaleX = 1;
    // When set, the callback returns null, which drops the event.
    bool drop = false;
    QString lastThread;
    EventType lastType = EventType::mouseMoved;
    Point lastLocation;
    std::binary_semaphore* entered = nullptr; // signalled on entry when set
    std::binary_semaphore* resume = nullptr;  // waited for on entry when set
    // False when resume was not released within boundedWait, so a callback left waiting shows up
    // as a failed expectation instead of a hang.
    bool resumedInTime = true;
};

// Signals entry before waiting on resume, so a test can act while the callback is held, then
// records thread, type and the location as received, before x is changed.
Event* scriptedCallback(EventTapProxy*, EventType type, Event* event, void* user) {
    auto* script = static_cast<TapScript*>(user);
    auto& ev = static_cast<sim::InputEvent&>(*event);
    if (script->entered)
        script->entered->release();
    if (script->resume)
        script->resumedInTime = script->resume->try_acquire_for(boundedWait);
    script->lastThread = NamedThread::currentName();
    script->lastType = type;
    script->lastLocation = ev.location;
    if (script->trace)
        script->trace->push_back(script->name);
    ev.location.x = ev.location.x * script->scaleX + script->addX;
    return script->drop ? nullptr : event;
}

struct TapPathTest : SimTest {
    sim::EventTaps& taps = world.desktop.eventTaps();
    sim::RunLoops& loops = world.desktop.runLoops();
    sim::Pointer& pointer = world.desktop.pointer();

    // Every tap goes to the session location; the script is passed as user data, so it must
    // outlive the tap.
    EventTapRef makeTap(TapScript& script, TapPlacement placement = TapPlacement::headInsert,
                        TapOptions options = TapOptions::defaultFilter, EventMask mask = movesOnly) {
        return taps.createTap(TapLocation::session, placement, options, mask, scriptedCallback, &script);
    }
};

} // namespace

// Without trust no tap is made and none is counted; once trusted, a new tap starts enabled.
TEST_F(TapPathTest, TapsNeedTheAccessibilityPermission) {
    TapScript script;
    world.desktop.accessibility().setTrusted(false);
    EXPECT_EQ(makeTap(script), nullptr);
    EXPECT_EQ(taps.createdCount(), 0);
    world.desktop.accessibility().setTrusted(true);
    auto tap = makeTap(script);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(taps.status(tap).enabled);
    taps.invalidateTap(tap);
}

// Head inserts go first, tail appends last; each callback runs on its own loop's thread while the
// deliverer waits, and what the last tap leaves is where the pointer goes.
TEST_F(TapPathTest, EventsPassEveryTapInOrderEachOnItsOwnThread) {
    std::vector<std::string> trace;
    // Each initializer fills name, trace, addX and then scaleX, in that order.
    TapScript a{"a", &trace, 0, 2}, b{"b", &trace, 1}, c{"c", &trace, 0, 10},
        listener{"listener", &trace, 500};
    TapScript dragsOnly{"drags", &trace, 1000};
    auto tapA = makeTap(a);
    auto tapB = makeTap(b);
    auto tapC = makeTap(c, TapPlacement::tailAppend);
    auto tapL = makeTap(listener, TapPlacement::tailAppend, TapOptions::listenOnly);
    auto tapD = makeTap(dragsOnly, TapPlacement::headInsert, TapOptions::defaultFilter,
                        eventMaskBit(EventType::leftMouseDragged));
    std::vector<std::unique_ptr<LoopThread>> threads;
    // One loop thread per tap, each serving a source made from its own tap, so every callback can
    // report its thread's name.
    for (auto [tap, name] : {std::pair{tapA, "thread-a"},
                             {tapB, "thread-b"},
                             {tapC, "thread-c"},
                             {tapL, "thread-l"},
                             {tapD, "thread-d"}})
        threads.push_back(
            std::make_unique<LoopThread>(loops, QString::fromLatin1(name), taps.createRunLoopSource(tap, 0)));

    // b was inserted at the head after a, so it runs first: 3 + 1 = 4, a doubles that to 8, and c
    // multiplies it by 10 to 80. The listen-only tap runs last and sees 80, its +500 is expected
    // not to reach the pointer, and y is never touched.
    EXPECT_EQ(pointer.move({3, 7}), (Point{(((3 + 1) * 2) * 10), 7}));
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "c", "listener"}));
    EXPECT_EQ(a.lastThread, QStringLiteral("thread-a"));
    EXPECT_EQ(listener.lastThread, QStringLiteral("thread-l"));
    EXPECT_EQ(listener.lastLocation, (Point{80, 7}));
    EXPECT_EQ(taps.status(tapB).servingThread->threadName, QStringLiteral("thread-b"));
    // The drag-only tap sits at the head, but its mask has no moves, so it is never called.
    EXPECT_EQ(taps.status(tapD).callbacks, 0);

    for (const auto& tap : taps.taps())
        taps.invalidateTap(tap);
    for (auto& thread : threads)
        EXPECT_TRUE(thread->finishes()); // a loop without a valid source returns
}

TEST_F(TapPathTest, DisabledAndDroppingTaps) {
    TapScript script{"t", nullptr, 5};
    auto tap = makeTap(script);
    LoopThread thread(loops, QStringLiteral("tap"), taps.createRunLoopSource(tap, 0));

    // A disabled tap is skipped: the move lands unchanged and the callback count stays 0.
    taps.enableTap(tap, false);
    EXPECT_EQ(pointer.move({1, 1}), (Point{1, 1}));
    EXPECT_EQ(taps.status(tap).callbacks, 0);

    taps.enableTap(tap, true);
    // Dropping also skips the +5, so the expected answer is the old (1, 1), not (2, 2) or (7, 2).
    script.drop = true;
    EXPECT_EQ(pointer.move({2, 2}), (Point{1, 1})); // a dropped move leaves the pointer
    script.drop = false;

    // Each reason reaches the callback as its own event type at the given location, comes back as
    // the answer, and leaves the tap disabled, so it is re-enabled before the next round.
    for (auto [reason, type] : {std::pair{sim::TapDisabledReason::timeout, EventType::tapDisabledByTimeout},
                                {sim::TapDisabledReason::userInput, EventType::tapDisabledByUserInput}}) {
        auto answer = taps.disableTap(tap, reason, {40, 50});
        ASSERT_TRUE(answer);
        EXPECT_EQ(script.lastType, type);
        EXPECT_EQ(script.lastLocation, (Point{40, 50}));
        EXPECT_EQ(answer->type, type);
        EXPECT_FALSE(taps.status(tap).enabled);
        taps.enableTap(tap, true);
    }
    taps.invalidateTap(tap);
    // An invalidated tap can no longer be disabled, and the call says so by returning nothing.
    EXPECT_FALSE(taps.disableTap(tap, sim::TapDisabledReason::timeout));
    EXPECT_FALSE(taps.status(tap).valid);
    EXPECT_TRUE(thread.finishes());
}

TEST_F(TapPathTest, EnableAndInvalidateDoNotWaitForACallbackInProgress) {
    std::binary_semaphore entered{0}, resume{0};
    TapScript script{"t", nullptr, 1};
    script.entered = &entered;
    script.resume = &resume;
    auto tap = makeTap(script);
    LoopThread tapThread(loops, QStringLiteral("tap"), taps.createRunLoopSource(tap, 0));
    NamedThread device;
    device.start(QStringLiteral("device"), ThreadPriority::userInteractive, [&] { pointer.move({10, 0}); });

    // The callback is now held on resume; if enabling, disabling or invalidating waited for it,
    // this thread would never release resume and the callback would time out.
    ASSERT_TRUE(entered.try_acquire_for(boundedWait));
    taps.enableTap(tap, false);
    taps.enableTap(tap, true);
    taps.invalidateTap(tap);
    resume.release();
    device.join();
    EXPECT_TRUE(script.resumedInTime);
    EXPECT_EQ(pointer.location(), (Point{11, 0})); // the callback that had begun still answers
    EXPECT_TRUE(tapThread.finishes());
}

// The source is added to a loop on a thread that ends without running it; the move must not wait
// for that thread and passes unaltered, without the +1.
TEST_F(TapPathTest, EventsPassATapWhoseThreadHasEnded) {
    TapScript script{"t", nullptr, 1};
    auto tap = makeTap(script);
    NamedThread gone;
    gone.start(QStringLiteral("gone"), ThreadPriority::utility, [&] {
        loops.addSource(loops.current(), taps.createRunLoopSource(tap, 0), RunLoopMode::commonModes);
    });
    gone.join();
    EXPECT_EQ(pointer.move({4, 4}), (Point{4, 4}));
    taps.invalidateTap(tap);
}

TEST_F(TapPathTest, AStopBeforeTheLoopRunsIsNotLost) {
    TapScript script;
    auto tap = makeTap(script);
    // With holdBeforeRun, the stop below is sent before the loop is released to run.
    LoopThread thread(loops, QStringLiteral("tap"), taps.createRunLoopSource(tap, 0), /*holdBeforeRun=*/true);
    loops.stop(thread.loop());
    thread.release();
    const bool finished = thread.finishes();
    EXPECT_TRUE(finished);
    // The tap is still valid here, so the loop's end came from the stop, not from losing its
    // source.
    EXPECT_TRUE(taps.status(tap).valid);
    taps.invalidateTap(tap); // lets a loop that missed the stop end, so the test ends either way
}

TEST_F(TapPathTest, AStopFromAnotherThreadEndsARunningLoop) {
    TapScript script{"t", nullptr, 1};
    auto tap = makeTap(script);
    LoopThread thread(loops, QStringLiteral("tap"), taps.createRunLoopSource(tap, 0));
    EXPECT_EQ(pointer.move({1, 0}), (Point{2, 0})); // it runs
    // Stopped from this thread while the loop runs on its own thread.
    loops.stop(thread.loop());
    EXPECT_TRUE(thread.finishes());
    thread.join();
    EXPECT_EQ(pointer.move({5, 0}), (Point{5, 0})); // nobody services the tap any more
    taps.invalidateTap(tap);
}
