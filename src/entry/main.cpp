// Runs Plenthorn on the simulated desktop, with the desktop simulator window beside it: one copy per
// user; a later launch asks the running copy to reopen and ends.
#include "entry/display_guard.h"
#include "entry/plenthorn_app.h"
#include "entry/quit_on_signals.h"
#include "platform/host/own_files.h"
#include "platform/host/qt_executor.h"
#include "platform/host/single_instance.h"
#include "ui/control_style.h"
#include "windows/translations.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {
constexpr auto answerTimeout = std::chrono::seconds(5);

int refuseToStart(const QString& problem) {
    const QString line = QCoreApplication::translate("main", "Plenthorn does not start: %1.").arg(problem);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    using plenthorn::host::SingleInstance;
    // What the program makes (its folders, the settings, their lock files) is the user's alone,
    // whatever umask it was started with; a narrower one stays.
    ::umask(::umask(0) | 077);
    plenthorn::host::ignoreRelativeXdgHomes();
    // The welcome pulse repaints a small ring 18 times a second; through shared memory, each repaint
    // first waits for a round trip to the X server (two more wake-ups a frame). The windows are
    // small enough to send their pixels over the connection instead.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    auto displayGuard = std::make_unique<plenthorn::DisplayGuard>();
    QApplication application(argc, argv);
    displayGuard.reset();
    QApplication::setApplicationName(QStringLiteral("Plenthorn"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_STRING));
    QApplication::setQuitOnLastWindowClosed(false);
    plenthorn::installControlStyle();
    plenthorn::installTranslations(&application);
    plenthorn::QuitOnSignals quitOnSignals;

    const plenthorn::host::RuntimeFolder folder = plenthorn::host::userRuntimeFolder();
    if (!folder.error.isEmpty())
        return refuseToStart(folder.error);
    plenthorn::host::QtExecutor executor;
    SingleInstance instance(folder.path, QStringLiteral("plenthorn"), executor, answerTimeout);
    switch (instance.start()) {
    case SingleInstance::Role::handedOver:
        return 0;
    case SingleInstance::Role::failed:
        return refuseToStart(instance.error());
    case SingleInstance::Role::primary:
        break;
    }

    plenthorn::PlenthornApp app(executor);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&app] { app.terminate(); });
    QObject::connect(&instance, &SingleInstance::reopenRequested, [&app] { app.reopen(); });
    app.launch();
    const int status = QApplication::exec();
    // Everything was saved at aboutToQuit. A load of the setups still under way is a read that may take
    // any time (a large file, a slow disk); the teardown would wait for it, and a quit never does.
    if (app.isReadingDisk()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
