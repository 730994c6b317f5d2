#include "platform/notification_center.h"
#include "platform/virtual_executor.h"

#include <gtest/gtest.h>

using namespace plenthorn;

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
}
