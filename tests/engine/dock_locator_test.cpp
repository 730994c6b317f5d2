// Finding the Dock's display: its list element and frame through Accessibility, the display that
// holds a rectangle, and the screen inset on the Dock's edge.
#include "dock_mover_fixture.h"
#include "engine/dock_locator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace plenthorn;
using namespace plenthorn::testing;
using namespace std::chrono_literals;
using Child = sim::Accessibility::Child;
using Target = sim::Accessibility::Target;
using Answer = sim::Accessibility::Answer;

namespace {

// Attribute names the table cases override on the simulated Accessibility targets; an override
// only changes what dockFrame sees if its name matches an attribute the lookup reads.
const QString children = QStringLiteral("AXChildren");
const QString position = QStringLiteral("AXPosition");
const QString size = QStringLiteral("AXSize");

class DockLocatorTest : public DockMoverTest {
protected:
    // Two 1920x1080 displays side by side, display 2 starting at x 1920, so a bar placed on
    // display 2 has its centre near x 2880.
    DockLocatorTest() { attachDisplays(world, {{1, {0, 0, 1920, 1080}}, {2, {1920, 0, 1920, 1080}}}); }
    // Calls dockFrame on the fixture's own world each time, so every call is a fresh lookup rather
    // than a stored result.
    std::optional<Rect> frame() { return dockFrame(world.desktop.accessibility(), dockSystem); }
};

// hasList is false only where the list element itself cannot be reached; the position and size
// cases still find the list but cannot build its frame, so they keep the default true while
// expecting no frame.
TEST_F(DockLocatorTest, FrameOfTheListElementOrNone) {
    // bar is the frame the simulated placement reports for the shown Dock; atOrigin keeps its size
    // with a (0, 0) origin, which is what a position that wraps a size yields.
    const Rect bar = *placement().barFrame();
    const Rect atOrigin{0, 0, bar.width, bar.height};
    struct Case {
        std::string name;
        std::function<void(sim::Accessibility&, sim::DockProcess&)> setUp;
        std::optional<Rect> expected;
        bool hasList = true;
    };
    const std::vector<Case> cases{
        {"the bar", [](auto&, auto&) {}, bar},
        {"no permission", [](auto& ax, auto&) { ax.setTrusted(false); }, std::nullopt, false},
        {"no Dock",
         [](auto&, auto& dock) {
             // Keeping the Dock down stops the simulated relaunch, so the lookup runs with no Dock
             // process at all.
             dock.setStaysDown(true);
             dock.exit();
         },
         std::nullopt, false},
        {"children read fails",
         [](auto& ax, auto&) {
             // The application element's children read answers with an error code, so the lookup
             // stops before any child is examined.
             ax.overrideAttribute(Target::application, children, {axError::cannotComplete, {}});
         },
         std::nullopt, false},
        {"children not a list",
         [](auto& ax, auto&) {
             // A zero error code with a string value: the read succeeds, but a value that is not a
             // list is treated like a failed read.
             ax.overrideAttribute(Target::application, children, {0, QStringLiteral("x")});
         },
         std::nullopt, false},
        {"no list child",
         [](auto& ax, auto&) {
             // The only child has a text role other than "AXList", so no child qualifies as the
             // list.
             ax.setDockChildren({{Child::Role::text, "AXGroup"}});
         },
         std::nullopt, false},
        {"unreadable and odd roles are skipped",
         [](auto& ax, auto&) {
             // Three children that cannot be the list come first; the lookup passes over an
             // unreadable role, a numeric role and a non-list text role and still takes the fourth
             // child.
             ax.setDockChildren({{Child::Role::unreadable, {}},
                                 {Child::Role::number, {}},
                                 {Child::Role::text, "AXGroup"},
                                 {Child::Role::text, "AXList"}});
         },
         bar},
        {"answer slower than a quarter second", [](auto& ax, auto&) { ax.setResponseTime(260ms); },
         std::nullopt, false},
        {"answer within a quarter second", [](auto& ax, auto&) { ax.setResponseTime(240ms); }, bar},
        {"position read fails",
         [](auto& ax, auto&) {
             // From here on the list is found but its frame cannot be built: a failed position
             // read gives no frame at all, not a frame at the origin.
             ax.overrideAttribute(Target::list, position, {axError::noValue, {}});
         },
         std::nullopt},
        {"position not a wrapped value",
         [](auto& ax, auto&) {
             // A bare number is not accepted as a position; only a wrapped value is.
             ax.overrideAttribute(Target::list, position, {0, 3.0});
         },
         std::nullopt},
        {"position wraps a size: origin stays zero",
         [](auto& ax, auto&) {
             // A wrapped size in the position slot is not rejected; no point is read from it, so
             // the origin stays (0, 0) while the real size still fills in width and height.
             ax.overrideAttribute(Target::list, position, {0, sim::Accessibility::wrapSize({5, 5})});
         },
         atOrigin},
        {"size wraps a point",
         [](auto& ax, auto&) {
             // Unlike position, a size that wraps the wrong kind of value yields no frame.
             ax.overrideAttribute(Target::list, size, {0, sim::Accessibility::wrapPoint({50, 50})});
         },
         std::nullopt},
        {"zero width",
         [](auto& ax, auto&) {
             // A frame with zero width, or with zero height in the next case, counts as no frame.
             ax.overrideAttribute(Target::list, size, {0, sim::Accessibility::wrapSize({0, 64})});
         },
         std::nullopt},
        {"zero height",
         [](auto& ax, auto&) {
             ax.overrideAttribute(Target::list, size, {0, sim::Accessibility::wrapSize({600, 0})});
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, because exits, trust changes and attribute overrides would
        // otherwise carry into the following cases.
        SimWorld fresh;
        attachDisplays(fresh, {{1, {0, 0, 1920, 1080}}, {2, {1920, 0, 1920, 1080}}});
        // The dock system is built on the fresh world so both lookups address that world's Dock,
        // not the fixture's.
        DockSystem system{dockSystemOn(fresh)};
        c.setUp(fresh.desktop.accessibility(), fresh.desktop.dock());
        EXPECT_EQ(dockFrame(fresh.desktop.accessibility(), system), c.expected);
        EXPECT_EQ(dockListElement(fresh.desktop.accessibility(), system) != nullptr, c.hasList);
    }
}

TEST_F(DockLocatorTest, EachLookUpAsksTheDockAgainWithAQuarterSecondLimit) {
    ASSERT_TRUE(frame());
    // The application element is queried with a 0.25 second timeout, which is why a 240 ms answer
    // is accepted and a 260 ms one is not.
    EXPECT_EQ(ax().lastApplicationTimeout(), 0.25f);
    placement().placeOn(2);
    // Display 2 spans x 1920 to 3840, so a centre of 2880 shows that the second lookup read the
    // new placement instead of reusing the first frame.
    EXPECT_EQ(frame()->midX(), 2880);
    world.desktop.dock().exit();
    EXPECT_EQ(frame(), std::nullopt);
    // Advancing by the relaunch delay brings the Dock back; taking away the permission then makes
    // the lookup fail for a different reason.
    world.executor.advance(world.desktop.dock().parameters().relaunchDelay);
    ax().setTrusted(false);
    EXPECT_EQ(frame(), std::nullopt);
    // The two elements come from the first two lookups, the ones that returned a frame.
    EXPECT_EQ(ax().applicationElementsCreated(), 2); // none without a Dock or without the permission
}

TEST(DockLocator, DisplayContainingTheCentreElseTheNearest) {
    const DisplayInfo a = displayOf(1, {0, 0, 1000, 800});
    const DisplayInfo b = displayOf(2, {1000, 0, 1000, 800});
    // Left edges count as inside and right and bottom edges as outside. Outside every display, the
    // display nearest the centre wins, and a tie goes to the first display listed.
    const DisplayInfo c = displayOf(3, {2200, 0, 1000, 800});     // 200 points right of b
    const DisplayInfo below = displayOf(4, {0, 1000, 1000, 800}); // 200 points below a
    // Fractional origins: narrowRight begins at x 50.1, and the border case's centre, 18.1 + 64/2
    // = 50.1, lands exactly on that edge and must count as inside narrowRight.
    const DisplayInfo narrowLeft = displayOf(5, {0.1, 0, 50, 100});
    const DisplayInfo narrowRight = displayOf(6, {50.1, 0, 50, 100});
    struct Case {
        std::string name;
        Rect rect;
        std::vector<DisplayInfo> displays;
        std::optional<DisplayId> expected;
    };
    // Worked centres: (900 + 100) = 1000 sits on the a/b border and goes to b. A centre at 2000 is
    // past b's right edge, and b is nearest. A centre at 2170 lies 170 from b and 30 from c, so c.
    // A centre at 2100 lies 100 from each, so the first listed. A centre at y 920 lies 120 below a
    // and 80 above the lower display, so the lower one.
    const std::vector<Case> cases{
        {"inside", {100, 700, 200, 60}, {a, b}, 1},
        {"centre on the shared border belongs to the right", {900, 700, 200, 60}, {a, b}, 2},
        {"centre on the far right border is outside", {1900, 700, 200, 60}, {a, b}, 2},
        {"centre on the bottom border is outside, nearest wins", {100, 780, 200, 40}, {a, b}, 1},
        {"in a gap, nearer to c", {2120, 100, 100, 10}, {a, b, c}, 3},
        {"in a gap, at equal distance the first listed", {2050, 100, 100, 10}, {c, b}, 3},
        {"in a gap, at equal distance the first listed (other order)", {2050, 100, 100, 10}, {b, c}, 2},
        {"stacked, in the gap nearer to the lower one", {100, 900, 200, 40}, {a, below}, 4},
        {"centre exactly on a fractional border", {18.1, 0, 64, 10}, {narrowLeft, narrowRight}, 6},
        {"no displays", {0, 0, 10, 10}, {}, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto found = displayContaining(test.rect, test.displays);
        // Only the id is compared, so an empty result and an absent id compare equal.
        EXPECT_EQ(found ? std::optional<DisplayId>(found->id) : std::nullopt, test.expected);
    }
}

// A shown bar lies flush inside its display's Dock edge, a hidden one just past it, where it may
// lie on the neighbour.
TEST(DockLocator, AHiddenBarBelongsToTheDisplayAtWhoseEdgeItHides) {
    const DisplayInfo a = displayOf(1, {0, 0, 1000, 800});
    const DisplayInfo b = displayOf(2, {1000, 0, 1000, 800});
    const DisplayInfo below = displayOf(3, {0, 800, 1000, 800});
    struct Case {
        std::string name;
        Rect bar;
        DockEdge edge;
        std::vector<DisplayInfo> displays;
        std::optional<DisplayId> expected;
    };
    // The edge decides. A right-edge bar spanning 950 to 1000 touches a's right edge from inside
    // and belongs to a. The same bar from 1000 to 1050 lies inside b but just past a's right edge,
    // and still belongs to a. Bars past b's right edge at 2000 go to b. A bottom-edge bar from
    // 1550 to 1600 sits flush with the lower display's bottom at 1600 and goes to it. A bar
    // touching no edge line falls back to the display holding its centre.
    const std::vector<Case> cases{
        {"shown at a's right edge", {950, 100, 50, 600}, DockEdge::right, {a, b}, 1},
        {"hidden past a's right edge, inside b", {1000, 100, 50, 600}, DockEdge::right, {a, b}, 1},
        {"shown at b's left edge", {1000, 100, 50, 600}, DockEdge::left, {a, b}, 2},
        {"hidden past b's left edge, inside a", {950, 100, 50, 600}, DockEdge::left, {a, b}, 2},
        {"hidden past b's right edge, outside every display",
         {2000, 100, 50, 600},
         DockEdge::right,
         {a, b},
         2},
        {"hidden past a's bottom edge, inside the one below",
         {200, 800, 600, 50},
         DockEdge::bottom,
         {a, below},
         1},
        {"shown at the bottom of the one below", {200, 1550, 600, 50}, DockEdge::bottom, {a, below}, 3},
        {"along no edge line: the display holding its centre",
         {100, 100, 50, 50},
         DockEdge::bottom,
         {a, b},
         1},
        {"no displays", {0, 0, 10, 10}, DockEdge::bottom, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = dockDisplayOf(c.bar, c.displays, c.edge);
        EXPECT_EQ(found ? std::optional<DisplayId>(found->id) : std::nullopt, c.expected);
    }
}

TEST_F(DockLocatorTest, DisplayByTheInsetOnTheDockEdge) {
    auto find = [this](DockEdge edge) {
        // Matches each display's visible-frame inset on the given edge; the lambda reduces the
        // match to an id and inset pair so it can be compared directly.
        const auto match = displayByVisibleFrameInset(world.desktop.screens(), displays(), edge);
        return match ? std::optional<std::pair<DisplayId, double>>({match->display.id, match->inset})
                     : std::nullopt;
    };
    // With this set-up and the bar on display 2, only the left-edge query finds an inset, and it
    // equals the bar's thickness; the bottom and right queries find nothing.
    world.desktop.dock().setOrientationAndPinning(3, 2);
    placement().placeOn(2);
    const double thickness = placement().barThickness();
    EXPECT_EQ(find(DockEdge::left), std::make_pair(DisplayId{2}, thickness));
    EXPECT_EQ(find(DockEdge::bottom), std::nullopt);
    EXPECT_EQ(find(DockEdge::right), std::nullopt);

    // Display 1 is given the same inset, which the left-edge query now also matches.
    world.desktop.displayWorld().setVisibleInsets(1, {0, thickness, 0, 0});
    EXPECT_EQ(find(DockEdge::left), std::make_pair(DisplayId{1}, thickness)); // a tie keeps the first
    world.desktop.displayWorld().display(1)->screen.present = false;
    EXPECT_EQ(find(DockEdge::left), std::make_pair(DisplayId{2}, thickness)); // no screen: skipped
}

} // namespace
