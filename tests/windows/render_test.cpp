// Renders every settings page and every welcome step into the build folder (the paths are printed)
// and checks that each is drawn at its window's size; each welcome step is rendered once its pages
// have settled, with its own title drawn.
#include "common/render_output.h"
#include "window_fixture.h"
#include "windows/onboarding_window.h"
#include "windows/settings_window.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QSet>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

int distinctColours(const QImage& image, QRect area) {
    QSet<QRgb> colours;
    const double ratio = image.devicePixelRatio();
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

QImage save(QWidget& widget, const QString& name, QSize size) {
    widget.show();
    QCoreApplication::sendPostedEvents(); // the layout requests
    const QImage image = widget.grab().toImage();
    EXPECT_EQ(image.size() / image.devicePixelRatio(), size) << name.toStdString();
    saveRender(image, name);
    return image;
}

} // namespace

TEST_F(WindowTest, RenderSettingsPagesAndWelcomeSteps) {
    w.rememberSecondSetup();
    w.desktop.accessibility().setTrusted(false);
    w.model->refreshStatus();
    SettingsNavigation navigation;
    SettingsWindow settings(*w.services, navigation);
    for (SettingsPage page : allSettingsPages) {
        navigation.setPage(page);
        save(settings, "settings-" + rawValue(page), settings.size());
    }
    OnboardingWindow welcome(*w.services, [] {});
    const struct {
        const char* name;
        const char* title;
    } steps[] = {{"welcome-welcome", "Welcome to Plenthorn"},
                 {"welcome-permission", "Allow Plenthorn to keep the Dock in place"},
                 {"welcome-ready", "You’re all set"}};
    welcome.show();
    QImage previous;
    for (int step = 0; step < 3; ++step) {
        welcome.go(step);
        w.executor.advance(seconds(2)); // past the pages' slide
        ASSERT_FALSE(welcome.isChangingStep());
        const QImage image = save(welcome, steps[step].name, QSize(580, 500));
        // The step's title is on the page and drawn in the render, not the page it came from.
        const QLabel* title = nullptr;
        for (const QLabel* label : welcome.stepPage()->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(steps[step].title) && label->isVisible())
                title = label;
        ASSERT_TRUE(title) << steps[step].name;
        const QRect area(title->mapTo(&welcome, QPoint(0, 0)), title->size());
        EXPECT_GT(distinctColours(image, area), 2) << steps[step].name;
        EXPECT_NE(image, previous) << steps[step].name;
        previous = image;
    }
}
