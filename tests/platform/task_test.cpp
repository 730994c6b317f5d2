// The task rules of the runtime, on the virtual-time executor.
#include "platform/background_executor.h"
#include "platform/lifetime.h"
#include "platform/repeating_timer.h"
#include "platform/task.h"
#include "support/test_backgrounds.h"
#include "support/virtual_executor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace plenthorn;
using namespace std::chrono_literals;

namespace {

struct TaskTest : ::testing::Test {
    VirtualExecutor ex;
    std::vector<std::string> trace;
};

Async<void> sleepDeep(int depth, Duration d, std::vector<std::string>& trace) {
    if (depth == 0) {
        co_await sleepFor(d);
        trace.push_back("slept");
        co_return;
    }
    co_await sleepDeep(depth - 1, d, trace);
}

Async<int> immediate(int v) {
    co_return v;
}

} // namespace

// Rule 1: cancelling sets a flag only; the task runs to its end, held or not.
TEST_F(TaskTest, CancelOnlySetsAFlagAndTheTaskRunsToItsEnd) {
    TaskHandle handle = spawn(ex, [&]() -> Async<void> {
        trace.push_back("start");
        co_await sleepFor(10s);
        trace.push_back(co_await isTaskCancelled() ? "cancelled" : "not cancelled");
        co_await sleepFor(10s);
        trace.push_back("end");
    });
    ex.runUntilIdle();
    handle.cancel();
    handle = TaskHandle(); // dropping the handle is not cancelling, nor stopping
    ex.runUntilIdle();
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "cancelled", "end"}));
    EXPECT_EQ(ex.now(), Instant{}); // both sleeps ended at once
}

// Rule 2: a cancelled sleep ends at once, before or during the sleep, and the sequence goes on.
TEST_F(TaskTest, SleepInCancelledTaskEndsAtOnce) {
    struct Case {
        bool cancelBeforeSleep;
    };
    for (Case c : {Case{true}, Case{false}}) {
        trace.clear();
        TaskHandle handle;
        handle = spawn(ex, [&]() -> Async<void> {
            if (c.cancelBeforeSleep)
                handle.cancel();
            co_await sleepFor(5s);
            trace.push_back("after sleep");
        });
        ex.runUntilIdle();
        const Instant started = ex.now();
        if (!c.cancelBeforeSleep) {
            ex.advance(1s);
            EXPECT_TRUE(trace.empty());
            handle.cancel();
        }
        ex.runUntilIdle();
        EXPECT_EQ(trace, std::vector<std::string>{"after sleep"});
        EXPECT_TRUE(handle.isDone());
        EXPECT_LE(ex.now() - started, Duration(1s));
        EXPECT_EQ(ex.pendingTimers(), 0);
    }
}

TEST_F(TaskTest, UncancelledSleepWaitsItsFullDelay) {
    bool woke = false;
    spawn(ex, [&]() -> Async<void> {
        co_await sleepFor(seconds(0.6));
        woke = true;
    });
    ex.advance(599ms);
    EXPECT_FALSE(woke);
    ex.advance(1ms);
    EXPECT_TRUE(woke);
}

// A delayed action waits with sleepUnlessCancelled: it runs after its full delay, or never.
TEST_F(TaskTest, ADelayedActionRunsAfterItsDelayOrNever) {
    enum class Stop { none, cancelBefore, cancelDuring, ownerGoneDuring };
    struct Case {
        const char* name;
        Stop stop;
        Duration delay;
        bool runs;
    };
    const Case cases[] = {
        {"runs", Stop::none, 5s, true},
        {"no delay", Stop::none, 0s, true},
        {"cancelled before", Stop::cancelBefore, 5s, false},
        {"cancelled before, no delay", Stop::cancelBefore, 0s, false},
        {"cancelled during", Stop::cancelDuring, 5s, false},
        {"owner gone during", Stop::ownerGoneDuring, 5s, false},
    };
    for (const Case& c : cases) {
        auto owner = std::make_unique<Lifetime>();
        std::optional<Instant> ranAt;
        TaskHandle handle;
        handle = spawn(ex, [&, weak = owner->weak()]() -> Async<void> {
            if (c.stop == Stop::cancelBefore)
                handle.cancel();
            if (const bool due = co_await sleepUnlessCancelled(c.delay, weak); due)
                ranAt = ex.now();
        });
        ex.runUntilIdle();
        const Instant started = ex.now();
        ex.advance(1s);
        if (c.stop == Stop::cancelDuring)
            handle.cancel();
        if (c.stop == Stop::ownerGoneDuring)
            owner.reset();
        ex.advance(10s);
        EXPECT_TRUE(handle.isDone()) << c.name;
        EXPECT_EQ(ranAt.has_value(), c.runs) << c.name;
        EXPECT_EQ(ranAt.value_or(started) - started, c.runs ? c.delay : Duration::zero()) << c.name;
    }
}

// Rule 3: the root's cancellation is seen by every async function it awaits.
TEST_F(TaskTest, CancellationReachesASleepThreeAwaitsDeep) {
    TaskHandle handle = spawn(ex, [&]() -> Async<void> { co_await sleepDeep(3, 100s, trace); });
    ex.advance(1s);
    handle.cancel();
    ex.runUntilIdle();
    EXPECT_EQ(trace, std::vector<std::string>{"slept"});
    EXPECT_TRUE(handle.isDone());
}

// Rule 4: a new task starts uncancelled and never inline, even when spawned from a cancelled task.
TEST_F(TaskTest, SpawnedTaskStartsLaterAndUncancelled) {
    TaskHandle outer;
    TaskHandle inner;
    outer = spawn(ex, [&]() -> Async<void> {
        outer.cancel();
        inner = spawn(ex, [&]() -> Async<void> {
            trace.push_back(co_await isTaskCancelled() ? "inner cancelled" : "inner running");
        });
        trace.push_back("outer continues");
        co_return;
    });
    EXPECT_TRUE(trace.empty());
    ex.runUntilIdle();
    EXPECT_EQ(trace, (std::vector<std::string>{"outer continues", "inner running"}));
    EXPECT_FALSE(inner.isCancelled());
}

// Rule 5: awaiting an async function that completes without suspending does not yield.
TEST_F(TaskTest, AwaitingAnImmediateResultDoesNotYield) {
    spawn(ex, [&]() -> Async<void> {
        ex.post([&] { trace.push_back("other work"); });
        const int v = co_await immediate(7);
        trace.push_back("got " + std::to_string(v));
    });
    ex.runUntilIdle();
    EXPECT_EQ(trace, (std::vector<std::string>{"got 7", "other work"}));
}

// Rule 6: a running task may cancel or replace its own stored handle.
TEST_F(TaskTest, TaskMayReplaceItsOwnStoredHandle) {
    TaskHandle stored;
    stored = spawn(ex, [&]() -> Async<void> {
        stored.cancel();
        stored = spawn(ex, [&]() -> Async<void> {
            trace.push_back("replacement");
            co_return;
        });
        co_await sleepFor(1s);
        trace.push_back("first ends");
    });
    ex.advance(2s);
    EXPECT_EQ(trace, (std::vector<std::string>{"first ends", "replacement"}));
    EXPECT_TRUE(stored.isDone());
}

// Rule 7: deferred work holding its owner weakly does nothing once the owner is gone.
TEST_F(TaskTest, DeferredWorkDoesNothingOnceItsOwnerIsGone) {
    int calls = 0;
    auto owner = std::make_unique<Lifetime>();
    ex.scheduleAfter(1s, whileAlive(*owner, [&] { ++calls; }));
    ex.scheduleAfter(3s, whileAlive(*owner, [&] { ++calls; }));
    ex.advance(2s);
    owner.reset();
    ex.advance(2s);
    EXPECT_EQ(calls, 1);
}

// Rule 8: a repeating timer can be invalidated or replaced from inside its own callback.
TEST_F(TaskTest, RepeatingTimerInvalidatedOrReplacedInsideItsCallback) {
    RepeatingTimer timer;
    int slow = 0;
    int fast = 0;
    timer = RepeatingTimer(ex, 1s, 0s, [&] {
        ++slow;
        timer = RepeatingTimer(ex, 5s, 0s, [&] {
            ++fast;
            if (fast == 2)
                timer.invalidate();
        });
    });
    ex.advance(30s);
    EXPECT_EQ(slow, 1);
    EXPECT_EQ(fast, 2);
    EXPECT_FALSE(timer.isValid());
    EXPECT_EQ(ex.pendingTimers(), 0);
}

TEST_F(TaskTest, RepeatingTimerFiresEveryIntervalWithoutDrift) {
    int calls = 0;
    RepeatingTimer timer(ex, seconds(0.05), 0s, [&] { ++calls; });
    ex.advance(1s);
    EXPECT_EQ(calls, 20);
}

TEST_F(TaskTest, SameInstantTimersFireInSchedulingOrder) {
    for (int i = 0; i < 4; ++i)
        ex.scheduleAt(Instant(2s), [&, i] { trace.push_back(std::to_string(i)); });
    ex.scheduleAt(Instant(1s), [&] { trace.push_back("early"); });
    ex.advance(2s);
    EXPECT_EQ(trace, (std::vector<std::string>{"early", "0", "1", "2", "3"}));
}

// A task still suspended when its executor goes away is freed, and its cleanup runs.
TEST(TaskTeardown, SuspendedTaskFramesAreFreedWithTheExecutor) {
    bool cleanedUp = false;
    struct Cleanup {
        bool* flag;
        ~Cleanup() { *flag = true; }
    };
    {
        VirtualExecutor ex;
        spawn(ex, [&]() -> Async<void> {
            Cleanup c{&cleanedUp};
            co_await sleepFor(1000s);
        });
        ex.runUntilIdle();
        EXPECT_FALSE(cleanedUp);
    }
    EXPECT_TRUE(cleanedUp);
}

TEST(TaskTeardown, CallbackResultResumesTheTaskOnItsExecutor) {
    VirtualExecutor ex;
    HeldBackground background;
    int result = 0;
    spawn(ex, [&]() -> Async<void> {
        result =
            co_await awaitCallback<int>([&](auto done) { background.run([done]() mutable { done(42); }); });
    });
    ex.runUntilIdle();
    EXPECT_EQ(background.pending(), 1);
    background.releaseAll();
    EXPECT_EQ(result, 0);
    ex.runUntilIdle();
    EXPECT_EQ(result, 42);
}
