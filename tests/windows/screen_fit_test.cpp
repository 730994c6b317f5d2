// Fitting a window to its screen: sizes within the room and never below the minimum, places wholly on
// the area, and the settings window on the screen the tests run on.
#include "window_fixture.h"
#include "windows/screen_fit.h"
#include "windows/settings_window.h"

#include <QGuiApplication>
#include <QScreen>

using namespace plenthorn;
using namespace plenthorn::testing;

TEST(ScreenFit, TheSizeKeepsToTheRoomAndTheMinimum) {
    const QSize preferred(780, 680), minimum(620, 420);
    const struct {
        const char* name;
        QSize room;
        QSize fitted;
    } cases[] = {
        {"large screen", {1592, 964}, {780, 680}},
        {"800 × 600 under a title bar", {792, 564}, {780, 564}},
        {"1600 × 1000 at scale 2", {792, 464}, {780, 464}},
        {"narrower than the window", {700, 900}, {700, 680}},
        {"smaller than the minimum", {500, 300}, {620, 420}},
        {"exactly the preferred size", {780, 680}, {780, 680}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedSize(preferred, minimum, c.room), c.fitted) << c.name;
}

TEST(ScreenFit, AFrameGoesCentredAndWhollyOnTheAreaOrKeepsItsTitleBarOnIt) {
    const struct {
        const char* name;
        QSize frame;
        QRect area;
        QPoint at;
    } cases[] = {
        {"centred", {400, 300}, {0, 0, 800, 600}, {200, 150}},
        {"exactly the area", {800, 600}, {0, 0, 800, 600}, {0, 0}},
        {"a second screen right of the first", {400, 300}, {1920, 100, 800, 600}, {2120, 250}},
        {"taller than the area: the title bar stays on it", {400, 700}, {0, 30, 800, 600}, {200, 30}},
        {"wider than the area", {900, 300}, {-800, 0, 800, 600}, {-800, 150}},
    };
    for (const auto& c : cases) {
        const QPoint at = placedOn(c.frame, c.area);
        EXPECT_EQ(at, c.at) << c.name;
        const bool fits = c.frame.width() <= c.area.width() && c.frame.height() <= c.area.height();
        EXPECT_EQ(c.area.contains(QRect(at, c.frame)), fits) << c.name;
    }
}

// The label's own window sits at the top-right corner, always on top: a window opens clear of it when
// the screen has room beside it, as large as that room allows, else as it would without it.
TEST(ScreenFit, AWindowOpensClearOfTheLabel) {
    const QSize preferred(780, 680), minimum(620, 420);
    const QMargins frame(4, 32, 4, 4);
    const struct {
        const char* name;
        QRect area;
        QRect label;
        bool clear;
    } cases[] = {
        {"800 × 600", {0, 0, 800, 600}, {740, 0, 60, 90}, true},
        {"1024 × 768 at 1.5", {0, 0, 683, 512}, {631, 0, 52, 76}, true},
        {"1600 × 1000", {0, 0, 1600, 1000}, {1540, 0, 60, 90}, true},
        {"the label moved to the middle of a small screen", {0, 0, 700, 500}, {300, 200, 60, 90}, false},
        {"no label", {0, 0, 800, 600}, {}, true},
    };
    for (const auto& c : cases) {
        const QSize size = fittedClearOf(preferred, minimum, frame, c.area, c.label);
        EXPECT_GE(size.width(), minimum.width()) << c.name;
        EXPECT_GE(size.height(), minimum.height()) << c.name;
        const QRect framed(placedClearOf(size.grownBy(frame), c.area, c.label), size.grownBy(frame));
        EXPECT_TRUE(c.area.contains(framed)) << c.name;
        EXPECT_EQ(!framed.intersects(c.label), c.clear) << c.name;
    }
    // A window that is clear of the label when centred stays centred.
    EXPECT_EQ(placedClearOf({400, 300}, {0, 0, 800, 600}, {740, 0, 60, 90}), QPoint(200, 150));
    EXPECT_EQ(fittedClearOf(preferred, minimum, frame, {0, 0, 1600, 1000}, {1540, 0, 60, 90}), preferred);
}

// The tests' screen is 800 × 600, smaller than the window would like.
TEST_F(WindowTest, TheSettingsWindowOpensWhollyOnItsScreenWithinItsRoom) {
    SettingsNavigation navigation;
    SettingsWindow window(*w.services, navigation);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.height(), SettingsWindow::preferredSize.height());
    const QMargins frame = expectedFrame(window);
    // Before the window system reports a frame, the room kept for it holds a usual title bar.
    EXPECT_GE(frame.top(), 28);
    EXPECT_EQ(window.width(), std::min(SettingsWindow::preferredSize.width(), area.width() - 8));
    EXPECT_EQ(window.height() + frame.top() + frame.bottom(), area.height());
    EXPECT_TRUE(area.contains(QRect(window.pos(), window.size().grownBy(frame))));
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
}
