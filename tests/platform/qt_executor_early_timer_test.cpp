// The Qt event-loop executor when the event loop's timer ends before the executor's own clock says the
// work is due: the timer is armed again for the rest, run for real on a clock that falls behind.
#include "platform/host/qt_executor.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

using namespace plenthorn;
using namespace std::chrono_literals;

TEST(QtExecutor, ATimerThatFiresBeforeItsTimeIsArmedAgainForTheRest) {
    std::atomic<std::chrono::steady_clock::duration> lag{0ns};
    int reads = 0;
    host::QtExecutor ex([&] {
        ++reads;
        return std::chrono::steady_clock::now() - lag.load();
    });
    const Instant due = ex.now() + 20ms;
    std::optional<Instant> ranAt;
    int readsBeforeRun = 0;
    QEventLoop loop;
    ex.scheduleAt(due, [&] {
        ranAt = ex.now();
        readsBeforeRun = reads;
        loop.quit();
    });
    lag = 15ms; // from now on the executor's clock is 15 ms behind the event loop's
    const int readsAtStart = reads;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(ranAt.has_value());
    EXPECT_GE(*ranAt, due);
    // One read finds the timer early and arms it again, the next lets the work run.
    EXPECT_GE(readsBeforeRun - readsAtStart, 3);
}
