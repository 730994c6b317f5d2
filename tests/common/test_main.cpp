// Test entry: Qt runs headless unless the caller chose a platform. Built twice: with a
// QApplication, the program's control style and a small screen for the view tests (widgets need
// one), else with a QGuiApplication.
#ifdef PLENTHORN_TEST_WIDGETS
#include "ui/control_style.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <gmock/gmock.h>

int main(int argc, char** argv) {
#ifdef PLENTHORN_TEST_SCREEN
    // Views meet a small screen: 800 × 600.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PLENTHORN_TEST_SCREEN);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
#ifdef PLENTHORN_TEST_WIDGETS
    plenthorn::installControlStyle(); // as the program does
#endif
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
