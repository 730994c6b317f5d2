// The application's single windows by identifier.
#include "entry/scene_windows.h"
#include "support/capturing_log_sink.h"

#include <QLabel>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace plenthorn {
namespace {

// The factory counts its calls in `made`, so the final check of 1 shows that closing the window
// only hid it and the second open showed the same widget again instead of building a new one.
TEST(SceneWindows, OpeningMakesTheWindowOnceThenShowsTheSameOne) {
    CapturingLogSink log;
    SceneWindows windows(log);
    int made = 0;
    windows.declare(QStringLiteral("welcome"), {QStringLiteral("Welcome"),
                                                [&] {
                                                    ++made;
                                                    auto* w = new QWidget;
                                                    (new QVBoxLayout(w))->addWidget(new QLabel("x"));
                                                    w->setFixedSize(300, 200);
                                                    return w;
                                                },
                                                true, true});
    EXPECT_FALSE(windows.hasVisibleWindows());
    ASSERT_TRUE(windows.open(QStringLiteral("welcome")));
    QWidget* first = windows.window(QStringLiteral("welcome"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Welcome"));
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(first->size(), QSize(300, 200)) << "the view's own fixed size holds";
    EXPECT_TRUE(windows.hasVisibleWindows());
    // Closing hides the window, so hasVisibleWindows turns false again, yet the identifier still
    // maps to the same widget pointer for the next open.
    first->close();
    EXPECT_FALSE(windows.hasVisibleWindows());
    ASSERT_TRUE(windows.open(QStringLiteral("welcome")));
    EXPECT_EQ(windows.window(QStringLiteral("welcome")), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(made, 1);
}

// Two failures are checked: a declared window whose factory is empty, and an identifier never
// declared. Each makes open return false, and each adds one message under the Scenes category,
// hence the count of 2.
TEST(SceneWindows, AWindowWithoutAViewOrAnUnknownOneDoesNotOpenAndIsLogged) {
    CapturingLogSink log;
    SceneWindows windows(log);
    windows.declare(QStringLiteral("settings"), {QStringLiteral("Plenthorn"), {}, false, false});
    EXPECT_FALSE(windows.open(QStringLiteral("settings")));
    EXPECT_FALSE(windows.open(QStringLiteral("other")));
    EXPECT_EQ(windows.window(QStringLiteral("settings")), nullptr);
    EXPECT_EQ(log.messages(QStringLiteral("Scenes")).size(), 2);
}

} // namespace
} // namespace plenthorn
