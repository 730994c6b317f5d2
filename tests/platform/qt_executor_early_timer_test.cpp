// The Qt event-loop executor when the event loop's timer ends before the executor's own clock says the
// work is due: the timer is armed again for the rest. The clock reads early once, at the timer's first
// firing, however late the busy machine lets the event loop run.
#include "platform/host/qt_executor.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace plenthorn;
using namespace std::chrono_literals;

TEST(QtExecutor, ATimerThatFiresBeforeItsTimeIsArmedAgainForTheRest) {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> readOnce; // what the next read returns instead of the time
    int reads = 0;
    host::QtExecutor ex([&] {
        ++reads;
        return readOnce ? *std::exchange(readOnce, std::nullopt) : Clock::now();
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
    readOnce =
        Clock::time_point(std::chrono::duration_cast<Clock::duration>((due - 15ms).time_since_epoch()));
    const int readsAtStart = reads;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(ranAt.has_value());
    EXPECT_GE(*ranAt, due);
    // The first firing reads 15 ms early and arms the timer again; a later one lets the work run.
    EXPECT_GE(readsBeforeRun - readsAtStart, 3);
}
