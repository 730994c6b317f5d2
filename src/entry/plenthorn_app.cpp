#include "entry/plenthorn_app.h"

#include "app/system_helpers.h"
#include "entry/app_icon.h"
#include "platform/log.h"
#include "platform/sim/desktop_pictures.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>

namespace plenthorn {

PlenthornApp::PlenthornApp(host::QtExecutor& executor, int displayCount)
    : m_executor(executor),
      m_loginItem(host::XdgAutostartLoginItem::defaultFolder(), QStringLiteral("plenthorn"),
                  QStringLiteral("Plenthorn"), QCoreApplication::applicationFilePath()),
      m_bundle(QStringLiteral("%1").arg(PROJECT_BUILD_NUMBER)) {
    if (const QString path = dockPreferencesPath(m_files); !path.isEmpty())
        m_dockPreferencesFile.emplace(m_executor, m_desktop.preferenceStore(), m_files, path, m_log);
    attachDisplays(displayCount);
    m_desktop.reduceMotion().setOn(m_hostReduceMotion.shouldReduceMotion());
    const Platform services = platform();
    m_dockSystem = std::make_unique<DockSystem>(services.preferences, services.loader,
                                                services.runningApplications, services.log);
    m_wallpapers = std::make_unique<Wallpapers>(m_executor, *m_background, m_desktop.screens(), m_fileLookup,
                                                m_thumbnails);
    m_model = std::make_unique<AppModel>(
        AppModelServices{services, m_defaults, m_application, *m_dockSystem, m_moverContext, *m_wallpapers});
    m_desktop.updateFramework().updater().keepSettingsIn(m_defaults);
    m_updater = std::make_unique<Updater>(m_defaults, m_desktop.updateFramework(), m_application, m_executor,
                                          Bundle::buildNumber(m_bundle));
    m_dockContents = std::make_unique<DockContents>(
        m_executor, *m_background,
        DockContents::Sources{m_desktop.preferences(), m_desktop.fileTree(), m_desktop.runningApplications()},
        m_desktop.fileIcons());
    m_delegate =
        std::make_unique<AppDelegate>(*m_model, *m_updater, m_application, m_desktop.notifications());
    m_application.setShouldTerminate([this] { return m_delegate->applicationShouldTerminate(); });
    m_delegate->setUnsavedAtQuitHandler([this](const UnsavedChanges& unsaved) { askToQuit(unsaved); });
}

PlenthornApp::~PlenthornApp() {
    // Views first (they read the model), then no more background results, then every pending
    // frame and timer while the model still exists, then the model and what it uses.
    m_application.setShouldTerminate(nullptr);
    m_quitDialog.reset();
    m_simulator.reset();
    m_scenes.reset();
    m_background.reset();
    m_executor.discardAll();
    m_delegate.reset();
    m_dockContents.reset();
    m_updater.reset();
    m_model.reset();
    m_executor.discardAll();
    m_dockPreferencesFile.reset(); // writes what the last work changed
}

Platform PlenthornApp::platform() {
    return Platform{
        .main = m_executor,
        .background = *m_background,
        .log = m_log,
        .notifications = m_desktop.notifications(),
        .displays = m_desktop.displays(),
        .screens = m_desktop.screens(),
        .accessibility = m_desktop.accessibility(),
        .eventTaps = m_desktop.eventTaps(),
        .runLoops = m_desktop.runLoops(),
        .preferences = m_desktop.preferences(),
        .loader = m_desktop.libraries(),
        .runningApplications = m_desktop.runningApplications(),
        .files = m_files,
        .uuids = m_uuids,
        .wallClock = m_wallClock,
        .bundle = m_bundle,
        .system = m_desktop.operatingSystem(),
        .urls = m_urls,
        .loginItem = m_loginItem,
        .fileLookup = m_fileLookup,
        .thumbnails = m_thumbnails,
        .pointerEvents = m_desktop.pointerEvents(),
        .cursor = m_desktop.cursor(),
        .fileIcons = m_desktop.fileIcons(),
        .reduceMotion = m_desktop.reduceMotion(),
    };
}

QString PlenthornApp::desktopPicturesFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Plenthorn/desktop-pictures");
}

QString PlenthornApp::dockPreferencesPath(const Files& files) {
    const auto folder = files.userDataFolder();
    return folder ? *folder + QStringLiteral("/Plenthorn/") + sim::dockPreferencesFileName : QString();
}

sim::PreferenceStore::Values PlenthornApp::savedDockPreferences(const QString& path, LogSink& sink) {
    const Logger log(sink, QStringLiteral("Simulator"));
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return {};
    auto ignored = [&](const QString& why) {
        log.error(
            QStringLiteral("The simulated Dock's settings in %1 are ignored: %2").arg(logText(path), why));
        return sim::PreferenceStore::Values{};
    };
    if (!file.open(QIODevice::ReadOnly))
        return ignored(logText(file.errorString()));
    const QByteArray bytes = file.read(sim::dockPreferencesFileLimit + 1);
    if (bytes.size() > sim::dockPreferencesFileLimit)
        return ignored(QStringLiteral("larger than %1 bytes").arg(sim::dockPreferencesFileLimit));
    auto decoded = sim::decodeDockPreferences(bytes);
    if (const QString* error = std::get_if<QString>(&decoded))
        return ignored(logText(*error));
    return std::get<sim::PreferenceStore::Values>(std::move(decoded));
}

// Without a place to write them the displays have no desktop picture, as on a system without any.
void PlenthornApp::attachDisplays(int count) {
    const Logger log(m_log, QStringLiteral("Simulator"));
    if (const QString folder = desktopPicturesFolder(); folder.isEmpty()) {
        log.error(QStringLiteral("No folder for the desktop pictures"));
    } else {
        auto written = sim::writeDesktopPictures(m_files, folder);
        if (auto* urls = std::get_if<std::vector<QUrl>>(&written))
            m_desktopPictures = std::move(*urls);
        else
            log.error(QStringLiteral("The desktop pictures were not written: %1")
                          .arg(logText(std::get<FileError>(written).description)));
    }
    DesktopSimulatorWindow::attachDefaultDisplays(m_desktop, count, m_desktopPictures);
}

void PlenthornApp::launch() {
    const QIcon icon = applicationIcon();
    QApplication::setWindowIcon(icon);
    m_scenes = std::make_unique<AppScenes>(
        viewServices(platform(), *m_model, *m_updater, m_application, *m_wallpapers, *m_dockContents, icon));
    m_simulator = std::make_unique<DesktopSimulatorWindow>(m_desktop, m_desktopPictures);
    QObject::connect(m_simulator.get(), &DesktopSimulatorWindow::reopenRequested, [this] { reopen(); });
    m_simulator->show();
    m_scenes->presentLaunchWindow();
    m_delegate->applicationDidFinishLaunching();
}

void PlenthornApp::reopen() {
    m_scenes->menuBar().showLabel();
    m_delegate->applicationShouldHandleReopen(m_scenes->windows().hasVisibleWindows());
}

void PlenthornApp::askToQuit(const UnsavedChanges& unsaved) {
    if (!m_quitDialog) {
        m_quitDialog = std::make_unique<UnsavedQuitDialog>();
        QObject::connect(m_quitDialog.get(), &UnsavedQuitDialog::tryAgainRequested,
                         [this] { m_application.terminate(); });
        QObject::connect(m_quitDialog.get(), &UnsavedQuitDialog::quitAnywayRequested,
                         [this] { m_delegate->quitAnyway(); });
    }
    if (m_scenes)
        m_scenes->menuBar().hidePanel(); // a popup would keep the keys from the dialog
    m_quitDialog->present(unsaved);
}

void PlenthornApp::terminate() {
    m_delegate->applicationWillTerminate();
}

} // namespace plenthorn
