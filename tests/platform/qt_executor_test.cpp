// The Qt event-loop executor, run for real.
#include "platform/host/qt_executor.h"
#include "platform/named_thread.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

using namespace plenthorn;

// Four NamedThreads post 200 tasks each, and the tasks run on the event loop. Deliveries from
// different threads may interleave, but each thread's own numbers must arrive in order.
TEST(QtExecutor, PostFromAnyThreadReachesTheMainThreadInOrderPerThread) {
    host::QtExecutor ex;
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::vector<std::vector<int>> seen(threads);
    std::atomic<int> delivered{0};
    QEventLoop loop;
    {
        std::vector<std::unique_ptr<NamedThread>> workers;
        for (int t = 0; t < threads; ++t) {
            workers.push_back(std::make_unique<NamedThread>());
            ASSERT_TRUE(workers.back()->start(QStringLiteral("poster"), ThreadPriority::utility, [&, t] {
                for (int i = 0; i < perThread; ++i)
                    ex.postFromAnyThread([&, t, i] {
                        seen[t].push_back(i);
                        // The last of the 800 deliveries ends the loop.
                        if (++delivered == threads * perThread)
                            loop.quit();
                    });
            }));
        }
    }
    // A ten-second backstop, so lost posts fail the asserts below instead of hanging the test.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(delivered.load(), threads * perThread);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<size_t>(perThread));
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }
}

TEST(QtExecutor, TimersAndSleepsRunOnTheEventLoop) {
    host::QtExecutor ex;
    QEventLoop loop;
    std::vector<int> order;
    // Cancelling before the loop runs keeps 0 out of the order; cancelTimer returns true for a
    // timer still pending.
    const auto cancelled = ex.scheduleAfter(std::chrono::milliseconds(1), [&] { order.push_back(0); });
    EXPECT_TRUE(ex.cancelTimer(cancelled));
    // The coroutine sleeps 5 ms, so the post below runs first and the order is 1 then 2.
    spawn(ex, [&]() -> Async<void> {
        co_await sleepFor(std::chrono::milliseconds(5));
        order.push_back(2);
        loop.quit();
    });
    ex.post([&] { order.push_back(1); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// A timer started on a truncated interval could end before its time; one past QTimer's int range would
// wrap around.
TEST(QtExecutor, TimerIntervalsRoundUpToWholeMilliseconds) {
    using namespace std::chrono_literals;
    // intervalUntil(due, now) rounds the wait up to whole milliseconds, clamps negative waits to 0
    // and caps at the int maximum. For example, 10 ms plus 1 ns becomes 11 ms. A year is about
    // 3.15e10 ms, past 2147483647, so it is capped.
    const Instant now{5s};
    const std::vector<std::pair<Duration, std::chrono::milliseconds>> cases{
        {9100us, 10ms},
        {9900us, 10ms},
        {10ms, 10ms},
        {10ms + 1ns, 11ms},
        {1ns, 1ms},
        {0ns, 0ms},
        {-3ms, 0ms},
        {std::chrono::hours(24 * 365), std::chrono::milliseconds(std::numeric_limits<int>::max())},
    };
    for (const auto& [wait, interval] : cases)
        EXPECT_EQ(host::QtExecutor::intervalUntil(now + wait, now), interval) << wait.count() << " ns";
}

TEST(NamedThread, KeepsTheFullNameAndPriority) {
    NamedThread thread;
    QString name;
    ThreadPriority priority = ThreadPriority::background;
    // At 24 characters the name exceeds the 15 that Linux keeps for a thread name, yet currentName
    // must return it whole.
    ASSERT_TRUE(
        thread.start(QStringLiteral("app.plenthorn.edge-guard"), ThreadPriority::userInteractive, [&] {
            name = NamedThread::currentName();
            priority = NamedThread::currentPriority();
        }));
    thread.join();
    EXPECT_EQ(name, QStringLiteral("app.plenthorn.edge-guard"));
    EXPECT_EQ(priority, ThreadPriority::userInteractive);
}

// Lower classes always reach the OS; a higher one only where the process may raise priorities.
TEST(NamedThread, MovesTheThreadsNiceValueByItsPriority) {
    // On Linux, getpriority given a thread id reads that thread's nice value; each worker's value
    // is compared with this thread's.
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    const auto niceIn = [](ThreadPriority priority) {
        NamedThread thread;
        int nice = 100;
        EXPECT_TRUE(thread.start(QStringLiteral("nice"), priority,
                                 [&] { nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }));
        thread.join();
        return nice;
    };
    // Nice values top out at 19, so utility adds 5 and background adds 10 up to that cap; a base
    // of 0 gives 5 and 10.
    EXPECT_EQ(niceIn(ThreadPriority::utility), std::min(base + 5, 19));
    EXPECT_EQ(niceIn(ThreadPriority::background), std::min(base + 10, 19));
    const int interactive = niceIn(ThreadPriority::userInteractive);
    // Lowering nice needs privilege, so userInteractive either stays at base or drops by 10,
    // floored at -20.
    EXPECT_TRUE(interactive == base || interactive == std::max(base - 10, -20)) << interactive;
    EXPECT_LE(niceIn(ThreadPriority::userInitiated), base);
}

TEST(QtExecutor, DiscardAllDestroysPendingWorkAndSuspendedTasksWithoutRunningThem) {
    host::QtExecutor ex;
    // The shared_ptr is captured by the posted, the timed and the suspended work; a use count back
    // at 1 shows discardAll destroyed all three.
    auto alive = std::make_shared<int>(0);
    int ran = 0;
    ex.post([&ran, alive] { ++ran; });
    ex.scheduleAfter(std::chrono::milliseconds(1), [&ran, alive] { ++ran; });
    TaskHandle task = spawn(ex, [](int& runs, [[maybe_unused]] std::shared_ptr<int> keep) -> Async<void> {
        co_await sleepFor(std::chrono::seconds(60));
        ++runs;
    }(ran, alive));
    ex.discardAll();
    EXPECT_EQ(alive.use_count(), 1);
    QEventLoop loop;
    // Running the loop briefly after discardAll shows that nothing left runs, including the 1 ms
    // timer.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ran, 0);
}
