#include "platform/notification_center.h"
#include "support/virtual_executor.h"

#include <gtest/gtest.h>

using namespace plenthorn;

// A change made before an observer came (displays attached before the model starts) is not told
// to it: it would act on that change a second time.
TEST(NotificationCenter, DeliversAfterThePostAndStopsWithTheSubscription) {
    VirtualExecutor ex;
    NotificationCenter center(ex);
    int screens = 0;
    int wakes = 0;
    auto a = center.observe(notifications::screenParametersChanged, [&] { ++screens; });
    auto b = center.observe(notifications::didWake, [&] { ++wakes; });
    center.post(notifications::screenParametersChanged);
    EXPECT_EQ(screens, 0);
    ex.runUntilIdle();
    EXPECT_EQ(screens, 1);
    center.post(notifications::screenParametersChanged);
    a.reset(); // removed before delivery: not called
    ex.runUntilIdle();
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(wakes, 0);

    center.post(notifications::didWake);
    int late = 0;
    auto c = center.observe(notifications::didWake, [&] { ++late; });
    ex.runUntilIdle();
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(late, 0);
}
