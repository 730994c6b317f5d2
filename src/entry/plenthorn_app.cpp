/*
 * Owns one whole run on the simulated desktop. The constructor builds the services in dependency
 * order from one Platform bundle: Dock system, wallpapers, model, updater, Dock contents,
 * delegate. launch() then creates the scenes and the simulator window. reopen, askToQuit and
 * terminate route application events to the delegate and the menu bar. The destructor tears
 * everything down in a fixed order, with two executor flushes in between. Static helpers find,
 * load and clean the files on disk, and check the desktop pictures.
 */
#include "entry/plenthorn_app.h"

#include "app/system_helpers.h"
#include "engine/setup_store.h"
#include "entry/app_icon.h"
#include "platform/host/own_files.h"
#include "platform/host/regular_file.h"
#include "platform/log.h"
#include "platform/sim/desktop_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QStandardPaths>

namespace plenthorn {

PlenthornApp::PlenthornApp(host::QtExecutor& executor, int displayCount)
    : m_executor(executor),
      m_loginItem(host::XdgAutostartLoginItem::defaultFolder(), QStringLiteral("plenthorn"),
                  QStringLiteral("Plenthorn"), QCoreApplication::applicationFilePath()),
      m_bundle(QStringLiteral("%1").arg(PROJECT_BUILD_NUMBER)) {
    removeSaveLeftovers(m_files);
    // A file there that is not the Dock's settings is kept as it is: not written over.
    if (const QString path = dockPreferencesPath(m_files); !path.isEmpty() && m_savedDockPreferences)
        m_dockPreferencesFile.emplace(m_executor, m_desktop.preferenceStore(), m_files, path, m_log);
    // Attached before any service below is built, so those services start with the displays in
    // place.
    attachDisplays(displayCount);
    // Seeds the simulated desktop's reduce-motion setting from the host's value at construction.
    m_desktop.reduceMotion().setOn(m_hostReduceMotion.shouldReduceMotion());
    // Holds references into this object's members; the Dock system and the model both take theirs
    // from this one bundle.
    const Platform services = platform();
    m_dockSystem = std::make_unique<DockSystem>(services.preferences, services.loader,
                                                services.runningApplications, services.log);
    m_wallpapers = std::make_unique<Wallpapers>(m_executor, *m_background, m_desktop.screens(), m_fileLookup,
                                                m_thumbnails);
    // Built after the Dock system and wallpapers, since it holds references to both.
    m_model = std::make_unique<AppModel>(
        AppModelServices{services, m_defaults, m_application, *m_dockSystem, m_moverContext, *m_wallpapers});
    // The simulated updater is pointed at the same defaults before the Updater is built on that
    // framework.
    m_desktop.updateFramework().updater().keepSettingsIn(m_defaults);
    m_updater = std::make_unique<Updater>(m_defaults, m_desktop.updateFramework(), m_application, m_executor,
                                          Bundle::buildNumber(m_bundle));
    m_dockContents = std::make_unique<DockContents>(
        m_executor, *m_background,
        DockContents::Sources{m_desktop.preferences(), m_desktop.fileTree(), m_desktop.runningApplications()},
        m_desktop.fileIcons());
    m_delegate =
        std::make_unique<AppDelegate>(*m_model, *m_updater, m_application, m_desktop.notifications());
    // From here on, every host termination first asks the delegate.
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
    // A second discard drops anything queued while the delegate, Dock contents, updater and model
    // were reset.
    m_executor.discardAll();
    m_dockPreferencesFile.reset(); // writes what the last work changed
}

// Dereferences m_background, so this can only be called while that member still exists.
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
    // Empty when Qt knows no cache location; attachDisplays then logs that and attaches displays
    // without pictures.
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Plenthorn/desktop-pictures");
}

QString PlenthornApp::dockPreferencesPath(const Files& files) {
    const auto folder = files.userDataFolder();
    // Empty when there is no user data folder; the constructor then sets up no preferences file.
    return folder ? *folder + QStringLiteral("/Plenthorn/") + sim::dockPreferencesFileName : QString();
}

// Saves cut short in an earlier run (the program killed) left their temporary copies; those of a file
// that is seldom saved would stay for long.
void PlenthornApp::removeSaveLeftovers(const Files& files) {
    // Without a user data folder there is nothing to clean. Otherwise both stores' leftovers are
    // removed inside the setup folder.
    if (const auto folder = files.userDataFolder())
        for (const QString& name : {SetupStore::fileName, sim::dockPreferencesFileName})
            host::removeSaveLeftovers(*folder + u'/' + SetupStore::folderName + u'/' + name);
}

std::optional<sim::PreferenceStore::Values> PlenthornApp::savedDockPreferences(const QString& path,
                                                                               LogSink& sink) {
    // An empty path gives empty values, just as a missing file does below.
    if (path.isEmpty())
        return sim::PreferenceStore::Values{};
    const Logger log(sink, QStringLiteral("Simulator"));
    // Every read or decode failure other than a missing file ends here: one error is logged, then
    // no values are returned.
    auto ignored = [&](const QString& why) {
        log.error(QStringLiteral("The simulated Dock's settings in %1 are ignored and the file is left as it "
                                 "is; this run's are not kept: %2")
                      .arg(logText(path), logText(why)));
        return std::nullopt;
    };
    const auto read = host::readRegularFile(path, sim::dockPreferencesFileLimit);
    if (const auto* error = std::get_if<FileError>(&read)) {
        if (error->kind == FileError::Kind::notFound)
            return sim::PreferenceStore::Values{};
        return ignored(error->description);
    }
    // Decoding yields either an error message or the values, never both.
    auto decoded = sim::decodeDockPreferences(std::get<QByteArray>(read));
    if (const QString* error = std::get_if<QString>(&decoded))
        return ignored(*error);
    return std::get<sim::PreferenceStore::Values>(std::move(decoded));
}

// Something else in a picture's place is left there; its display shows a plain colour.
void PlenthornApp::logUnusableDesktopPictures(const std::vector<QUrl>& pictures, LogSink& sink) {
    const Logger log(sink, QStringLiteral("Simulator"));
    for (const QUrl& url : pictures) {
        const QString path = url.toLocalFile();
        // Each picture is read in full and probed on its own. A problem is logged for that picture
        // and the loop goes on.
        auto read = host::readRegularFile(path, host::pictureFileLimit);
        QString problem;
        if (const auto* error = std::get_if<FileError>(&read)) {
            problem = error->description;
        } else {
            QBuffer buffer(&std::get<QByteArray>(read));
            buffer.open(QIODevice::ReadOnly);
            // canRead only looks for a known format; it does not decode the whole image.
            if (!QImageReader(&buffer).canRead())
                problem = path + QStringLiteral(": not a picture");
        }
        if (!problem.isEmpty())
            log.error(QStringLiteral("A desktop picture is not shown and is left as it is: %1")
                          .arg(logText(problem)));
    }
}

// Without a place to write them the displays have no desktop picture, as on a system without any.
void PlenthornApp::attachDisplays(int count) {
    const Logger log(m_log, QStringLiteral("Simulator"));
    if (const QString folder = desktopPicturesFolder(); folder.isEmpty()) {
        log.error(QStringLiteral("No folder for the desktop pictures"));
    } else {
        // On failure m_desktopPictures stays as it was, and the check below then runs over that
        // same list.
        auto written = sim::writeDesktopPictures(m_files, folder);
        if (auto* urls = std::get_if<std::vector<QUrl>>(&written))
            m_desktopPictures = std::move(*urls);
        else
            log.error(QStringLiteral("The desktop pictures were not written: %1")
                          .arg(logText(std::get<FileError>(written).description)));
        logUnusableDesktopPictures(m_desktopPictures, m_log);
    }
    // Reached in every case, so displays are attached even when there are no pictures.
    DesktopSimulatorWindow::attachDefaultDisplays(m_desktop, count, m_desktopPictures);
}

void PlenthornApp::launch() {
    const QIcon icon = applicationIcon();
    // Built only at launch, after the model, updater, wallpapers and Dock contents it reads.
    m_scenes = std::make_unique<AppScenes>(
        viewServices(platform(), *m_model, *m_updater, m_application, *m_wallpapers, *m_dockContents, icon));
    m_simulator = std::make_unique<DesktopSimulatorWindow>(m_desktop, m_desktopPictures);
    QObject::connect(m_simulator.get(), &DesktopSimulatorWindow::reopenRequested, [this] { reopen(); });
    m_simulator->show();
    // Comes after the simulator window is shown, so the launch window is the one shown last.
    m_scenes->presentLaunchWindow();
    // Once the first windows are on their way: the window icon's sizes are drawn for every window
    // as it gets the icon, which would hold the first one back.
    QApplication::setWindowIcon(icon);
    // The delegate is told last, once the first windows have been requested.
    m_delegate->applicationDidFinishLaunching();
}

void PlenthornApp::reopen() {
    // The label's window is rebuilt first; the delegate is then told whether any window is
    // visible.
    m_scenes->menuBar().showLabel();
    m_delegate->applicationShouldHandleReopen(m_scenes->windows().hasVisibleWindows());
}

void PlenthornApp::askToQuit(const UnsavedChanges& unsaved) {
    // Created once and kept, so each signal is connected only once however often a quit is
    // refused.
    if (!m_quitDialog) {
        m_quitDialog = std::make_unique<UnsavedQuitDialog>();
        QObject::connect(m_quitDialog.get(), &UnsavedQuitDialog::tryAgainRequested,
                         [this] { m_application.terminate(); });
        QObject::connect(m_quitDialog.get(), &UnsavedQuitDialog::quitAnywayRequested,
                         [this] { m_delegate->quitAnyway(); });
    }
    // Scenes exist only after launch(), so a quit asked before it skips this.
    if (m_scenes)
        m_scenes->menuBar().hidePanel(); // a popup would keep the keys from the dialog
    m_quitDialog->present(unsaved);
}

void PlenthornApp::terminate() {
    // Reached from aboutToQuit in main, after the termination question has let the quit go ahead.
    m_delegate->applicationWillTerminate();
    if (m_dockPreferencesFile)
        m_dockPreferencesFile->write(); // here too: the teardown may not come (see main)
}

} // namespace plenthorn
