/*
 * Tests the simulated display world: attaching, moving, mirroring and detaching displays, and how
 * the displays and screens facades report the results. The fixture reaches all three through the
 * SimTest world. It counts screenParametersChanged notifications, which arrive through the
 * executor, so each count first drains queued work. Each test drives the model directly and then
 * checks what the facades report, including injected list failures and the flip from top-left
 * bounds to bottom-left screen frames.
 */
#include "platform/sim/display_world.h"

#include "common/sim_fixture.h"

#include <ostream>

namespace plenthorn {
// Lets gtest print a Rect as (x, y, width, height) in failure messages; it is found by argument
// lookup, so it has to stay in the plenthorn namespace.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace plenthorn

using namespace plenthorn;
using plenthorn::sim::DisplayWorld;
using plenthorn::sim::EdgeInsets;
using plenthorn::sim::SimDisplay;

namespace {

class DisplayWorldTest : public plenthorn::testing::SimTest {
protected:
    DisplayWorld& model() { return world.desktop.displayWorld(); }
    Displays& displays() { return world.desktop.displays(); }
    Screens& screens() { return world.desktop.screens(); }

    // Notifications are delivered through the executor, so it is run until idle first; the count
    // is then reset, and each call reports only what happened since the previous call.
    int announcements() {
        world.executor.runUntilIdle();
        return std::exchange(m_announced, 0);
    }
    // Asks for up to max ids and trims the vector to the count reported; a nonzero status is
    // flagged by EXPECT, but the list is still returned.
    std::vector<DisplayId> list(std::uint32_t max) {
        std::vector<DisplayId> ids(max, 0);
        std::uint32_t count = 0;
        EXPECT_EQ(displays().activeDisplayList(max, ids.data(), &count), 0);
        ids.resize(count);
        return ids;
    }
    // Returns nullopt for a display with no screen, such as a mirror or one attached with present
    // false.
    std::optional<ScreenRef> screenOf(DisplayId id) {
        for (ScreenRef s : screens().screens())
            if (s.handle == id)
                return s;
        return std::nullopt;
    }

private:
    int m_announced = 0;
    // Declared after m_announced, so the counter exists before the observer is registered; the
    // observer stays registered for the fixture's lifetime.
    NotificationCenter::Subscription m_subscription = world.desktop.notifications().observe(
        notifications::screenParametersChanged, [this] { ++m_announced; });
};

TEST_F(DisplayWorldTest, ArrangementChangesAreAnnouncedAndKeepTheMainDisplayAtTheOrigin) {
    // The first display becomes main, so its bounds are moved from (300, 200) to the origin.
    model().attach({.id = 1, .bounds = {300, 200, 1440, 900}});
    EXPECT_EQ(announcements(), 1);
    EXPECT_EQ(displays().bounds(1), (Rect{0, 0, 1440, 900}));
    EXPECT_TRUE(displays().isMain(1));

    model().attach({.id = 2, .bounds = {1440, -100, 1920, 1080}});
    model().moveTo(2, {-1920, 0});
    // The attach and the move each announce once.
    EXPECT_EQ(announcements(), 2);
    EXPECT_EQ(displays().bounds(2), (Rect{-1920, 0, 1920, 1080}));

    model().setMain(2);
    EXPECT_EQ(announcements(), 1);
    EXPECT_TRUE(displays().isMain(2));
    EXPECT_FALSE(displays().isMain(1));
    // Making display 2 (at -1920, 0) main shifts every display by +1920, so display 1 moves from x
    // 0 to 1920.
    EXPECT_EQ(displays().bounds(1), (Rect{1920, 0, 1440, 900}));

    model().moveTo(2, {-10, -10}); // moving the main display moves the others instead
    EXPECT_EQ(displays().bounds(2), (Rect{0, 0, 1920, 1080}));
    // The main display stays at the origin, and the others move by the opposite offset: (1920, 0)
    // plus (10, 10) gives (1930, 10).
    EXPECT_EQ(displays().bounds(1), (Rect{1930, 10, 1440, 900}));

    model().detach(2);
    EXPECT_EQ(announcements(), 2);
    EXPECT_TRUE(displays().isMain(1));
    EXPECT_EQ(displays().bounds(1), (Rect{0, 0, 1440, 900}));
    // A detached id reports an empty Rect.
    EXPECT_EQ(displays().bounds(2), (Rect{}));

    model().setVisibleInsets(1, {.bottom = 70});
    model().display(1)->screen.name = QStringLiteral("Renamed");
    // Changing insets or a screen's name announces nothing.
    EXPECT_EQ(announcements(), 0);
}

TEST_F(DisplayWorldTest, ActiveListCountsThenFillsInListOrder) {
    for (DisplayId id : {5u, 3u, 9u})
        model().attach({.id = id, .bounds = {0, 0, 10, 10}});
    std::uint32_t count = 99;
    // A zero max with a null list only counts; count starts at 99 to show that it gets
    // overwritten.
    EXPECT_EQ(displays().activeDisplayList(0, nullptr, &count), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(list(3), (std::vector<DisplayId>{5, 3, 9}));
    EXPECT_EQ(list(2), (std::vector<DisplayId>{5, 3}));
    EXPECT_EQ(list(8), (std::vector<DisplayId>{5, 3, 9}));
    // Ids named in the order come first, and the others follow in attach order: {9, 5} then 3.
    model().setListOrder({9, 5});
    EXPECT_EQ(list(3), (std::vector<DisplayId>{9, 5, 3}));
    // A null count pointer is an error.
    EXPECT_NE(displays().activeDisplayList(0, nullptr, nullptr), 0);
}

TEST_F(DisplayWorldTest, ListFailuresAndChangesBetweenTheCallsAreInjectable) {
    model().attach({.id = 1});
    std::uint32_t count = 0;
    DisplayId ids[4] = {};
    // A count-phase error is returned only by the counting call; the filling call still succeeds.
    model().setListError(DisplayWorld::ListCall::count, 1234);
    EXPECT_EQ(displays().activeDisplayList(0, nullptr, &count), 1234);
    EXPECT_EQ(displays().activeDisplayList(4, ids, &count), 0);
    model().setListError(DisplayWorld::ListCall::count, 0);
    model().setListError(DisplayWorld::ListCall::fill, DisplayWorld::failureCode);
    EXPECT_EQ(displays().activeDisplayList(0, nullptr, &count), 0);
    EXPECT_EQ(displays().activeDisplayList(4, ids, &count), DisplayWorld::failureCode);
    model().setListError(DisplayWorld::ListCall::fill, 0);

    int runs = 0;
    // The hook runs once, inside the next count query but after the count is taken, so that query
    // still sees 1 and the following one sees 2.
    model().onNextCountQuery([&] {
        ++runs;
        model().attach({.id = 2});
    });
    EXPECT_EQ(displays().activeDisplayList(0, nullptr, &count), 0);
    EXPECT_EQ(count, 1u); // counted before the change
    EXPECT_EQ(displays().activeDisplayList(0, nullptr, &count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(runs, 1);
}

TEST_F(DisplayWorldTest, MirrorsShowTheBoundsOfTheirDisplayAndHaveNoScreen) {
    model().attach({.id = 1, .bounds = {0, 0, 1440, 900}});
    model().attach({.id = 2, .bounds = {1440, 0, 1920, 1080}});
    model().setMirror(2, 1);
    // Two attaches plus the mirror change make three announcements.
    EXPECT_EQ(announcements(), 3);
    EXPECT_EQ(displays().mirrorsDisplay(2), 1u);
    EXPECT_EQ(displays().mirrorsDisplay(1), 0u);
    EXPECT_EQ(displays().bounds(2), displays().bounds(1));
    // A mirror stays in the active list even though it has no screen.
    EXPECT_EQ(list(2), (std::vector<DisplayId>{1, 2}));
    EXPECT_FALSE(screenOf(2));

    // The main display turned mirror hands the menu bar to the display it mirrors.
    model().setMirror(2, 0);
    model().setMirror(1, 2);
    EXPECT_TRUE(displays().isMain(2));
    // The new main display moves from (1440, 0) to the origin.
    EXPECT_EQ(displays().bounds(2), (Rect{0, 0, 1920, 1080}));
    ASSERT_FALSE(screens().screens().empty());
    EXPECT_EQ(screens().screens()[0], ScreenRef{2});

    // A display whose mirrored display leaves stands on its own again.
    model().detach(2);
    EXPECT_EQ(displays().mirrorsDisplay(1), 0u);
    EXPECT_TRUE(displays().isMain(1));
}

TEST_F(DisplayWorldTest, IdentityNumbersComeAsGiven) {
    // These identity values are returned exactly as given; display 2 gets none of them.
    model().attach({.id = 1,
                    .builtin = true,
                    .uuid = QStringLiteral("37D8832A-2D66-02CA-B9F7-8F30A301B230"),
                    .vendor = 0x610,
                    .model = 0xA050,
                    .serial = 0x80000001u});
    model().attach({.id = 2});
    EXPECT_TRUE(displays().isBuiltin(1));
    EXPECT_FALSE(displays().isBuiltin(2));
    EXPECT_EQ(displays().uuidString(1), QStringLiteral("37D8832A-2D66-02CA-B9F7-8F30A301B230"));
    EXPECT_EQ(displays().uuidString(2), std::nullopt);
    EXPECT_EQ(displays().vendorNumber(1), 0x610u);
    EXPECT_EQ(displays().modelNumber(1), 0xA050u);
    EXPECT_EQ(displays().serialNumber(1), 0x80000001u);
    // An unknown id gives a serial of 0 and is not main.
    EXPECT_EQ(displays().serialNumber(42), 0u);
    EXPECT_FALSE(displays().isMain(42));
}

TEST_F(DisplayWorldTest, ScreensListTheMainDisplayFirstWithTheirOwnProperties) {
    model().attach({.id = 1, .bounds = {0, 0, 100, 100}, .screen = {.name = QStringLiteral("One")}});
    model().attach({.id = 2, .bounds = {100, 0, 100, 100}, .screen = {.name = QStringLiteral("Two")}});
    model().attach(
        {.id = 3, .bounds = {200, 0, 100, 100}, .screen = {.hasNumber = false, .safeAreaTop = 32}});
    model().attach({.id = 4, .bounds = {300, 0, 100, 100}, .screen = {.present = false}});
    model().attach({.id = 5, .bounds = {400, 0, 100, 100}, .screen = {.number = 2}});
    model().setMain(2);

    // The main display comes first, then attach order; display 4, with present false, has no
    // screen.
    EXPECT_EQ(screens().screens(), (std::vector<ScreenRef>{{2}, {1}, {3}, {5}}));
    EXPECT_EQ(screens().screenNumber({1}), 1u);
    // With hasNumber false there is no number; display 5 reports the 2 it was given.
    EXPECT_EQ(screens().screenNumber({3}), std::nullopt);
    EXPECT_EQ(screens().screenNumber({5}), 2u);
    EXPECT_EQ(screens().localizedName({2}), QStringLiteral("Two"));
    EXPECT_EQ(screens().localizedName({3}), QString());
    EXPECT_EQ(screens().safeAreaTop({3}), 32);

    model().detach(1);
    // Once a display is detached, its screen's queries give nullopt, an empty name and an empty
    // frame.
    EXPECT_EQ(screens().screenNumber({1}), std::nullopt);
    EXPECT_EQ(screens().localizedName({1}), QString());
    EXPECT_EQ(screens().frame({1}), Rect{});
}

TEST_F(DisplayWorldTest, ScreenFramesUseBottomLeftCoordinatesAndVisibleFramesLeaveOutBars) {
    model().parameters().menuBarHeight = 24;
    model().attach({.id = 1, .bounds = {0, 0, 1440, 900}});
    model().attach({.id = 2, .bounds = {1440, -200, 1920, 1080}});
    model().attach({.id = 3, .bounds = {0, 900, 1512, 982}, .screen = {.safeAreaTop = 38}});

    EXPECT_EQ(screens().frame({1}), (Rect{0, 0, 1440, 900}));
    // y is flipped against the main display's height: 900 - (-200 + 1080) = 20; for display 3, 900
    // - (900 + 982) = -982.
    EXPECT_EQ(screens().frame({2}), (Rect{1440, 20, 1920, 1080}));
    EXPECT_EQ(screens().frame({3}), (Rect{0, -982, 1512, 982}));
    // The main display's visible frame loses the 24-point menu bar: 900 - 24 = 876.
    EXPECT_EQ(screens().visibleFrame({1}), (Rect{0, 0, 1440, 876}));
    // Display 3, which has a safeAreaTop of 38, loses 38 rather than 24: 982 - 38 = 944.
    EXPECT_EQ(screens().visibleFrame({3}), (Rect{0, -982, 1512, 944}));

    model().setVisibleInsets(2, {.bottom = 70});
    // A bottom inset of 70 raises y to 90; the height loses 70 plus 24: 1080 - 94 = 986.
    EXPECT_EQ(screens().visibleFrame({2}), (Rect{1440, 90, 1920, 986}));
    model().setVisibleInsets(2, {.left = 60});
    EXPECT_EQ(screens().visibleFrame({2}), (Rect{1500, 20, 1860, 1056}));
    model().setVisibleInsets(2, {.right = 60});
    // Each setVisibleInsets call replaces the previous insets, so the left inset is gone and x
    // returns to 1440.
    EXPECT_EQ(screens().visibleFrame({2}), (Rect{1440, 20, 1860, 1056}));
}

} // namespace
