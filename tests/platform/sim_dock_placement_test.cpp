// The simulated Dock on the displays: pushes that move it, its return to the main display, its
// Accessibility tree and inset, and the cursor, event and window-server services around it.
#include "common/dock_desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace plenthorn;
using namespace plenthorn::testing;
using namespace std::chrono_literals;
using Child = sim::Accessibility::Child;
using Target = sim::Accessibility::Target;

namespace {

constexpr DisplayId idA = 1;
constexpr DisplayId idB = 2;
constexpr DisplayId idC = 3;
// Dock orientation codes as passed to setOrientationAndPinning.
constexpr std::int32_t bottom = 2;
constexpr std::int32_t left = 3;
constexpr std::int32_t right = 4;

// A is the main display, B lies to its right, C below the left half of A.
class SimDockPlacement : public SimTest {
protected:
    // A move needs 8 consecutive pushes and shows 50 ms later; tests advance exactly that latency.
    SimDockPlacement() {
        attachDisplays(world,
                       {{idA, {0, 0, 1920, 1080}}, {idB, {1920, 0, 1920, 1080}}, {idC, {0, 1080, 960, 600}}});
        placement().parameters().pushThreshold = 8;
        placement().parameters().relocationLatency = 50ms;
    }
    sim::DockPlacement& placement() { return world.desktop.dockPlacement(); }
    sim::DockProcess& dock() { return world.desktop.dock(); }
    sim::Accessibility& ax() { return world.desktop.accessibility(); }
    // The display's visible insets, where the bar's thickness is reserved on the edge it occupies.
    sim::EdgeInsets insets(DisplayId id) { return world.desktop.displayWorld().display(id)->visibleInsets; }

    // The bar's frame as the Accessibility tree reports it.
    std::optional<Rect> treeFrame() {
        // The Dock's application element, looked up by process id; the bar is its first child
        // whose AXRole is AXList.
        AXElementRef app = ax().createApplicationElement(*dock().processId());
        AXAttributeValue children;
        if (ax().copyAttributeValue(app, QStringLiteral("AXChildren"), children) != axError::success)
            return std::nullopt;
        for (const AXElementRef& child : std::get<std::vector<AXElementRef>>(children)) {
            AXAttributeValue role, position, size;
            ax().copyAttributeValue(child, QStringLiteral("AXRole"), role);
            if (role != AXAttributeValue(QStringLiteral("AXList")))
                continue;
            // Any failed read of position or size, or a value of the wrong kind, gives nullopt
            // rather than a partial frame.
            Point origin;
            Size extent;
            if (ax().copyAttributeValue(child, QStringLiteral("AXPosition"), position) != axError::success ||
                ax().copyAttributeValue(child, QStringLiteral("AXSize"), size) != axError::success ||
                !ax().pointValue(std::get<AXValueRef>(position), origin) ||
                !ax().sizeValue(std::get<AXValueRef>(size), extent))
                return std::nullopt;
            return Rect{origin.x, origin.y, extent.width, extent.height};
        }
        // No AXList child, as happens before a relaunched Dock shows its bar.
        return std::nullopt;
    }
};

TEST_F(SimDockPlacement, PushesAgainstAFreeStretchOfTheDockEdgeMoveTheDock) {
    struct Case {
        std::string name;
        std::int32_t orientation;
        DisplayId start;
        Point at;
        Point delta;
        DisplayId expected;
    };
    // Each case gives the Dock edge, start display, pointer point, per-push delta and the display
    // expected after 8 pushes and 50 ms. A push moves the Dock only outward through its edge where
    // no display continues beyond. At A's bottom, x 480 has C below and stays put, while x 1500
    // lies past C's 960 width and moves the Dock to A. The y values 1079 and 1080.5 count as the
    // bottom line, but 1078 does not.
    const std::vector<Case> cases{
        {"free bottom edge", bottom, idA, {2880, 1079}, {0, 4}, idB},
        {"just beyond the bottom line", bottom, idA, {2880, 1080.5}, {0, 4}, idB},
        {"the guard's corrected bottom point", bottom, idA, {2880, 1078}, {0, 4}, idA},
        {"no outward delta", bottom, idA, {2880, 1079}, {0, 0}, idA},
        {"inward delta", bottom, idA, {2880, 1079}, {0, -4}, idA},
        {"sideways delta", bottom, idA, {2880, 1079}, {4, 0}, idA},
        {"a neighbour continues below", bottom, idB, {480, 1079}, {0, 4}, idB},
        {"free half of a shared edge", bottom, idB, {1500, 1079}, {0, 4}, idA},
        {"the lower display", bottom, idA, {480, 1679}, {0, 4}, idC},
        {"another edge than the Dock's", bottom, idA, {3839, 540}, {4, 0}, idA},
        {"free left edge", left, idB, {0, 540}, {-4, 0}, idA},
        {"left line of the lower display", left, idA, {0.9, 1300}, {-4, 0}, idC},
        {"the guard's corrected left point", left, idA, {1, 1300}, {-4, 0}, idA},
        {"left edge against a neighbour", left, idA, {1920, 540}, {-4, 0}, idA},
        {"free right edge", right, idA, {3839, 540}, {4, 0}, idB},
        {"the guard's corrected right point", right, idA, {3838, 540}, {4, 0}, idA},
        {"right edge against a neighbour", right, idB, {1919, 540}, {4, 0}, idB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pinning 2 throughout; placeOn returns the Dock to the start display before each case.
        dock().setOrientationAndPinning(c.orientation, 2);
        placement().placeOn(c.start);
        // Eight pushes meet the fixture's threshold, and advancing 50 ms covers the relocation
        // latency.
        push(world, c.at, c.delta, 8);
        world.executor.advance(50ms);
        EXPECT_EQ(placement().displayId(), c.expected);
    }
}

TEST_F(SimDockPlacement, NothingMovesWithSharedSpacesOrOnADeadStretch) {
    // With shared Spaces, no number of pushes moves the Dock.
    dock().setDisplaysHaveSeparateSpaces(false);
    push(world, {2880, 1079}, {0, 4}, 40);
    world.executor.advance(1s);
    EXPECT_EQ(placement().displayId(), idA);

    dock().setDisplaysHaveSeparateSpaces(true);
    // A dead stretch on B from x 2800 to 2900 absorbs pushes at 2880, while a push at 2900 still
    // moves the Dock.
    placement().parameters().deadStretches = {{idB, 2800, 2900}};
    push(world, {2880, 1079}, {0, 4}, 40);
    world.executor.advance(1s);
    EXPECT_EQ(placement().displayId(), idA);
    push(world, {2900, 1079}, {0, 4}, 8);
    world.executor.advance(50ms);
    EXPECT_EQ(placement().displayId(), idB);
    // Only one relocation happened across both phases.
    EXPECT_EQ(placement().moveCount(), 1);
}

TEST_F(SimDockPlacement, CountsConsecutivePushesAndShowsTheNewPlaceAfterItsLatency) {
    // The bar's thickness is reserved as A's bottom inset from the start.
    const double thickness = placement().barThickness();
    ASSERT_GT(thickness, 0);
    EXPECT_EQ(insets(idA).bottom, thickness);
    // Seven pushes, a break, then seven more never reach 8 in a row.
    push(world, {2880, 1079}, {0, 4}, 7);
    push(world, {2880, 900}, {0, 4}, 1); // off the edge: the count starts again
    push(world, {2880, 1079}, {0, 4}, 7);
    world.executor.advance(1s);
    EXPECT_EQ(placement().displayId(), idA);

    push(world, {2880, 1079}, {0, 4}, 8);
    // At 49 ms the tree still shows the old place; at 50 ms the bar sits at B's bottom, centred at
    // x 2880, B's middle.
    world.executor.advance(49ms);
    EXPECT_EQ(placement().displayId(), idA);
    ASSERT_TRUE(treeFrame());
    EXPECT_LT(treeFrame()->maxX(), 1920);
    world.executor.advance(1ms);
    EXPECT_EQ(placement().displayId(), idB);
    const Rect bar = *treeFrame();
    EXPECT_EQ(bar.maxY(), 1080);
    EXPECT_EQ(bar.height, thickness);
    EXPECT_EQ(bar.midX(), 2880);
    EXPECT_EQ(insets(idB).bottom, thickness);
    // The inset follows the bar: B gains it and A drops to 0.
    EXPECT_EQ(insets(idA).bottom, 0);
    const Rect visible = world.desktop.screens().visibleFrame(ScreenRef{idB});
    // screens() measures y from the bottom, unlike the tree, so the bottom inset raises
    // visibleFrame's minY by one thickness.
    EXPECT_EQ(visible.minY() - world.desktop.screens().frame(ScreenRef{idB}).minY(), thickness);
}

TEST_F(SimDockPlacement, ComesBackOnTheMainDisplayAfterAnEdgeChangeOrARelaunch) {
    placement().placeOn(idB);
    // Changing the edge sends the Dock back to the main display A at once, with no latency, and
    // moves the inset to A's left.
    dock().setOrientationAndPinning(left, 2);
    EXPECT_EQ(placement().displayId(), idA);
    EXPECT_EQ(treeFrame()->minX(), 0);
    EXPECT_EQ(insets(idA).left, placement().barThickness());
    EXPECT_EQ(insets(idA).bottom, 0);

    dock().setOrientationAndPinning(bottom, 2);
    placement().parameters().barAppearDelay = 300ms;
    push(world, {2880, 1079}, {0, 4}, 8); // a move under way is lost with the process
    dock().exit();
    // While the process is gone there is no placement and no inset.
    EXPECT_EQ(placement().displayId(), std::nullopt);
    EXPECT_EQ(insets(idA).bottom, 0);
    // After relaunchDelay the Dock runs on A again, since the earlier push was lost. Its bar
    // enters the tree only after the 300 ms barAppearDelay.
    world.executor.advance(dock().parameters().relaunchDelay);
    ASSERT_TRUE(dock().isRunning());
    EXPECT_EQ(placement().displayId(), idA);
    EXPECT_EQ(treeFrame(), std::nullopt); // the new Dock has no bar in the tree yet
    world.executor.advance(299ms);
    EXPECT_EQ(treeFrame(), std::nullopt);
    world.executor.advance(1ms);
    ASSERT_TRUE(treeFrame());
    EXPECT_EQ(treeFrame()->maxY(), 1080);
    EXPECT_EQ(insets(idA).bottom, placement().barThickness());
}

TEST_F(SimDockPlacement, TheTreeAnswersFromTheLiveStateAndReadsCanFail) {
    const Rect shown = *treeFrame();
    // With auto-hide the tree reports the bar moved down by its own height, and the inset is
    // released.
    dock().setAutoHideEnabled(true);
    const Rect hidden = *treeFrame();
    EXPECT_EQ(hidden.y, shown.y + shown.height); // pushed out past the bottom edge
    EXPECT_EQ(insets(idA).bottom, 0);
    dock().setAutoHideEnabled(false);
    dock().setTileSize(1.0f);
    // Tile size 1.0 gives 128 points of tiles plus the bar margin.
    EXPECT_EQ(treeFrame()->height, 128 + placement().parameters().barMargin);

    AXElementRef app = ax().createApplicationElement(*dock().processId());
    AXAttributeValue value;
    // Untrusted reads fail with apiDisabled, and an element for a process id the Dock does not
    // have fails with cannotComplete.
    ax().setTrusted(false);
    EXPECT_EQ(ax().copyAttributeValue(app, QStringLiteral("AXChildren"), value), axError::apiDisabled);
    ax().setTrusted(true);
    EXPECT_EQ(ax().copyAttributeValue(ax().createApplicationElement(*dock().processId() + 1),
                                      QStringLiteral("AXChildren"), value),
              axError::cannotComplete);
    // A 300 ms response time exceeds a 0.25 s messaging timeout, so the read fails, but fits
    // within 0.5 s.
    ax().setResponseTime(300ms);
    ax().setMessagingTimeout(app, 0.25f);
    EXPECT_EQ(ax().copyAttributeValue(app, QStringLiteral("AXChildren"), value), axError::cannotComplete);
    ax().setMessagingTimeout(app, 0.5f);
    EXPECT_EQ(ax().copyAttributeValue(app, QStringLiteral("AXChildren"), value), axError::success);
    // Reset so later reads in this test answer at once.
    ax().setResponseTime(0ms);

    // Children with an unreadable role, a non-string role or a role other than AXList are skipped,
    // so no frame is found.
    ax().setDockChildren(
        {{Child::Role::unreadable, {}}, {Child::Role::number, {}}, {Child::Role::text, "AXGroup"}});
    EXPECT_EQ(treeFrame(), std::nullopt);
    ax().setDockChildren({{Child::Role::text, "AXList"}});
    // A zero width from the overridden AXSize passes through as is and is not treated as a
    // failure.
    ax().overrideAttribute(Target::list, QStringLiteral("AXSize"),
                           {axError::success, sim::Accessibility::wrapSize({0, 64})});
    EXPECT_EQ(treeFrame()->width, 0);
    Point point;
    // pointValue accepts only a wrapped point; a wrapped size or rect yields false.
    EXPECT_FALSE(ax().pointValue(sim::Accessibility::wrapSize({3, 4}), point));
    EXPECT_FALSE(ax().pointValue(sim::Accessibility::wrapRect({1, 2, 3, 4}), point));
}

TEST_F(SimDockPlacement, TheCursorHidesOnlyOnceTheWindowServerAllowsIt) {
    sim::Cursor& cursor = world.desktop.cursor();
    // Before the window-server property is set, hiding fails with failureCode and the cursor stays
    // shown.
    EXPECT_EQ(cursor.hideCursor(idA), sim::Cursor::failureCode);
    EXPECT_TRUE(cursor.isVisible());

    auto& loader = world.desktop.libraries();
    // The window-server library is opened through the simulated loader, and its two functions are
    // looked up by name.
    const auto library = loader.open(windowServer::libraryPath, DynamicLoader::lazyBinding);
    ASSERT_TRUE(library);
    const auto mainConnection = reinterpret_cast<windowServer::MainConnectionId>(
        loader.symbol(*library, windowServer::mainConnectionIdName));
    const auto setProperty = reinterpret_cast<windowServer::SetConnectionProperty>(
        loader.symbol(*library, windowServer::setConnectionPropertyName));
    ASSERT_TRUE(mainConnection && setProperty);
    const windowServer::ConnectionId connection = mainConnection();
    // The property can be set only on the process's own connection; naming another connection
    // returns nonzero.
    EXPECT_NE(setProperty(connection, connection + 1, windowServer::setsCursorInBackground, true), 0);
    EXPECT_EQ(setProperty(connection, connection, windowServer::setsCursorInBackground, true), 0);

    // Hides nest: two hides need two shows before the cursor is visible again.
    EXPECT_EQ(cursor.hideCursor(idA), 0);
    EXPECT_EQ(cursor.hideCursor(idA), 0);
    cursor.showCursor(idA);
    EXPECT_FALSE(cursor.isVisible());
    cursor.showCursor(idA);
    EXPECT_TRUE(cursor.isVisible());

    // Warping moves the pointer without posting any pointer event.
    cursor.warpCursorPosition({10, 20});
    EXPECT_EQ(world.desktop.pointer().location(), (Point{10, 20}));
    EXPECT_TRUE(world.desktop.pointerEvents().posted().empty());
}

} // namespace
