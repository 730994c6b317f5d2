// Renders every settings page and every welcome step into the build folder (the paths are printed)
// and checks that each is drawn at its window's size.
#include "window_fixture.h"
#include "windows/onboarding_window.h"
#include "windows/settings_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <iostream>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

void save(QWidget& widget, const QString& name, QSize size) {
    widget.show();
    QCoreApplication::sendPostedEvents(); // the layout requests
    const QImage image = widget.grab().toImage();
    EXPECT_EQ(image.size() / image.devicePixelRatio(), size) << name.toStdString();
    const QString dir = QCoreApplication::applicationDirPath() + "/renders";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    std::cout << "render: " << path.toStdString() << '\n';
}

} // namespace

TEST_F(WindowTest, RenderSettingsPagesAndWelcomeSteps) {
    w.rememberSecondSetup();
    w.desktop.accessibility().setTrusted(false);
    w.model->refreshStatus();
    SettingsNavigation navigation;
    SettingsWindow settings(*w.context, navigation);
    for (SettingsPage page : allSettingsPages) {
        navigation.setPage(page);
        save(settings, "settings-" + rawValue(page), QSize(780, 680));
    }
    OnboardingWindow welcome(*w.context, [] {});
    const char* names[] = {"welcome-welcome", "welcome-permission", "welcome-ready"};
    for (int step = 0; step < 3; ++step) {
        welcome.go(step);
        save(welcome, names[step], QSize(580, 500));
    }
}
