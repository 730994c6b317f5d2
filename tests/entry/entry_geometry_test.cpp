// The launch rules and the desktop simulator window's geometry.
#include "app/window_requests.h"
#include "entry/launch_rules.h"
#include "entry/simulator_geometry.h"

#include <gmock/gmock.h>

#include <set>

namespace plenthorn {
namespace {

// launchWindow lets onboarding take precedence, opens settings only when asked to, and otherwise
// returns nullopt.
TEST(LaunchRules, WelcomeWhileOnboardingElseSettingsWhenAskedElseNoWindow) {
    struct Case {
        bool needsOnboarding;
        bool presentsSettings;
        std::optional<QString> expected;
    };
    // The model never sets both flags; should it, the welcome window still wins alone.
    const Case cases[] = {{true, false, windowID::welcome},
                          {true, true, windowID::welcome},
                          {false, true, windowID::settings},
                          {false, false, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(launchWindow(c.needsOnboarding, c.presentsSettings), c.expected)
            << c.needsOnboarding << c.presentsSettings;
}

// The main display is at the origin and a second display of the same size sits to its right, so
// the desktop covers x 0–3839 and y 0–1079.
const std::vector<Rect> twoDisplays{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};

// With an 800×400 widget and a 40 margin, the displays must fit inside x 40–760 and y 40–360,
// centred on (400, 200). leftOfMain starts at x −1280 and reaches down to y 1224, so the fit
// cannot assume the desktop starts at the origin. The round trip also holds for a point outside
// every display.
TEST(SimulatorGeometry, FitViewCentresTheDesktopInsideTheMarginAndMapsBack) {
    const std::vector<Rect> leftOfMain{{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}};
    for (const auto& displays : {twoDisplays, leftOfMain}) {
        const SimulatorView v = fitView(displays, QSizeF(800, 400), 40);
        QRectF all;
        for (const Rect& r : displays)
            all |= v.toWidget(r);
        EXPECT_GE(all.left(), 40 - 1e-9);
        EXPECT_GE(all.top(), 40 - 1e-9);
        EXPECT_LE(all.right(), 760 + 1e-9);
        EXPECT_LE(all.bottom(), 360 + 1e-9);
        EXPECT_NEAR(all.center().x(), 400, 1e-9);
        EXPECT_NEAR(all.center().y(), 200, 1e-9);
        const Point back = v.toGlobal(v.toWidget(Point{123, -45}));
        EXPECT_NEAR(back.x, 123, 1e-9);
        EXPECT_NEAR(back.y, -45, 1e-9);
    }
}

TEST(SimulatorGeometry, ThePointerDeviceHoldsThePointerOnTheDesktop) {
    struct Case {
        Point wanted;
        Point expected;
    };
    // The right and bottom edges are exclusive, so a clamp lands on the last column or row: (4000,
    // −20) becomes (1920+1920−1, 0) = (3839, 0).
    const Case cases[] = {
        {{100, 100}, {100, 100}},     // inside
        {{2000, 1500}, {2000, 1079}}, // past the second display's bottom edge: its last row
        {{-50, 500}, {0, 500}},       // past the main display's left edge
        {{4000, -20}, {3839, 0}},     // past the desktop's top-right corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointerLocation(c.wanted, twoDisplays), c.expected) << c.wanted.x << "," << c.wanted.y;
    // Between two displays that do not touch, the nearer one holds it.
    const std::vector<Rect> apart{{0, 0, 100, 100}, {300, 0, 100, 100}};
    // x 250 is 151 from the first display's last column (99) and 50 from the second display's left
    // edge (300), so the second display takes the pointer.
    EXPECT_EQ(pointerLocation({250, 50}, apart), (Point{300, 50}));
}

TEST(SimulatorGeometry, PluggedAndRearrangedDisplaysTouchTheMainOneWithoutOverlap) {
    // With no displays the new one goes at the origin; otherwise it goes to the right of the
    // rightmost display, at 1920+1920 = 3840.
    EXPECT_EQ(pluggedOrigin({}), (Point{0, 0}));
    EXPECT_EQ(pluggedOrigin(twoDisplays), (Point{3840, 0}));

    const Rect main{0, 0, 1920, 1080};
    const std::vector<Size> others{{1280, 1024}, {800, 600}};
    struct Case {
        ArrangementSide side;
        std::vector<Point> expected;
    };
    // Displays are laid side by side in a row: to the right at 1920 and then 1920+1280 = 3200; to
    // the left at −1280 and then −1280−800 = −2080; below along y 1080; above with each bottom on
    // the main display's top, at y −1024 and −600.
    const Case cases[] = {
        {ArrangementSide::right, {{1920, 0}, {3200, 0}}},
        {ArrangementSide::left, {{-1280, 0}, {-2080, 0}}},
        {ArrangementSide::below, {{0, 1080}, {1280, 1080}}},
        {ArrangementSide::above, {{0, -1024}, {1280, -600}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangeAround(main, others, c.side), c.expected) << int(c.side);

    // Four steps of nextSide from right visit four distinct sides and end back on right, so the
    // sides form a cycle of four.
    ArrangementSide side = ArrangementSide::right;
    std::set<ArrangementSide> seen;
    for (int i = 0; i < 4; ++i)
        seen.insert(side = nextSide(side));
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(side, ArrangementSide::right);
}

} // namespace
} // namespace plenthorn
