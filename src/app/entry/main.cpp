// Runs Plenthorn on the simulated desktop, with the desktop simulator window beside it.
#include "app/entry/plenthorn_app.h"
#include "app/entry/quit_on_signals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plenthorn"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_STRING));
    QApplication::setQuitOnLastWindowClosed(false);
    plenthorn::QuitOnSignals quitOnSignals;
    plenthorn::PlenthornApp app;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&app] { app.terminate(); });
    app.launch();
    return QApplication::exec();
}
