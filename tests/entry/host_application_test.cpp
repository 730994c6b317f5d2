// The application object on Qt's offscreen platform: which window an activation brings forward, the
// palette of each appearance, and a termination that quits only after the current work.
#include "app/app_appearance.h"
#include "entry/host_application.h"

#include <QApplication>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plenthorn;

namespace {

void settle() {
    QApplication::processEvents();
}

// Leaves the application without an active window, as when another application has the focus.
void loseFocus() {
    QApplication::setActiveWindow(nullptr);
    settle();
}

} // namespace

TEST(HostApplication, ActivationBringsForwardTheWindowShownOrActivatedLast) {
    HostApplication application;
    QWidget first, second;
    QWidget popup(nullptr, Qt::Popup);
    for (QWidget* w : {&first, &second})
        w->resize(200, 100);
    first.show();
    second.show();
    settle();
    first.activateWindow();
    settle();
    popup.show(); // popups come and go without taking the front
    settle();
    popup.hide();

    loseFocus();
    application.activate();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &first);

    // An application that has the focus keeps it where it is, though another window was shown since.
    QShowEvent shown;
    QApplication::sendEvent(&second, &shown);
    application.activate();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &first);
}

TEST(HostApplication, AppearancesSetTheirPaletteAndNoneRestoresTheSystemOne) {
    const QPalette system = QApplication::palette();
    {
        HostApplication application;
        application.setAppearance(AppearanceName::darkAqua);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(40, 40, 42));
        EXPECT_EQ(QApplication::palette(), appearancePalette(AppearanceName::darkAqua, system));
        application.setAppearance(AppearanceName::aqua);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(236, 236, 236));
        application.setAppearance(AppearanceName::none);
        EXPECT_EQ(QApplication::palette(), system);
    }
    QApplication::setPalette(system);
}

TEST(HostApplication, TerminationQuitsAfterTheCurrentWork) {
    HostApplication application;
    std::vector<std::string> steps;
    QObject scope;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &scope, [&] { steps.push_back("about to quit"); });
    QTimer::singleShot(0, &scope, [&] {
        application.terminate();
        steps.push_back("rest of the work");
    });
    QTimer::singleShot(10000, &scope, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"rest of the work", "about to quit"}));
}
