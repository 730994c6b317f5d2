/*
 * Builds and runs the application on the simulated desktop. The constructor attaches the simulated
 * displays first, then creates the Dock system, wallpapers, model, updater and delegate in that
 * order, each taking members built before it. launch must follow construction: it declares the
 * settings and welcome windows, creates the menu-bar item and the simulator window, opens the
 * window launchWindow picks, and only then tells the delegate that launching finished. The
 * destructor takes everything down in a fixed order so that no queued work runs against a model
 * already destroyed.
 */
#include "app/entry/plenthorn_app.h"

#include "app/entry/launch_rules.h"
#include "app/window_requests.h"

#include <QCoreApplication>

namespace plenthorn {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("PlenthornApp", text);
}
} // namespace

// The login item is an XDG autostart entry in the default folder that starts this executable's own
// path.
PlenthornApp::PlenthornApp(int displayCount)
    : m_loginItem(host::XdgAutostartLoginItem::defaultFolder(), QStringLiteral("plenthorn"),
                  QStringLiteral("Plenthorn"), QCoreApplication::applicationFilePath()) {
    // Displays are attached before any service is created, so none of them starts from an empty
    // desktop.
    attachDisplays(displayCount);
    const Platform services = platform();
    m_dockSystem = std::make_unique<DockSystem>(services);
    m_wallpapers = std::make_unique<Wallpapers>(m_executor, *m_background, m_desktop.screens(), m_fileLookup,
                                                m_thumbnails);
    m_model = std::make_unique<AppModel>(
        AppModelServices{services, m_defaults, m_application, *m_dockSystem, m_moverContext, *m_wallpapers});
    m_updater = std::make_unique<Updater>(m_defaults, m_desktop.updateFramework(), m_application, m_executor,
                                          QStringLiteral("%1").arg(PROJECT_BUILD_NUMBER));
    m_delegate =
        std::make_unique<AppDelegate>(*m_model, *m_updater, m_application, m_desktop.notifications());
}

PlenthornApp::~PlenthornApp() {
    // Views first (they read the model), then no more background results, then every pending
    // frame and timer while the model still exists, then the model and what it uses.
    m_requests.clear();
    m_simulator.reset();
    m_menuBarExtra.reset();
    m_windows.reset();
    m_background.reset();
    // Pending work is dropped after the views and background are gone but while the delegate,
    // updater and model it may refer to still exist.
    m_executor.discardAll();
    m_delegate.reset();
    m_dockContents.reset();
    m_updater.reset();
    m_model.reset();
    // A second pass drops whatever taking down the model and the objects around it queued.
    m_executor.discardAll();
}

// Gathers the desktop's services and this object's own into the one Platform that the Dock system
// and the model receive.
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
    };
}

void PlenthornApp::attachDisplays(int count) {
    DesktopSimulatorWindow::attachDefaultDisplays(m_desktop, count);
}

void PlenthornApp::declareScenes() {
    m_windows = std::make_unique<SceneWindows>(m_log);
    m_windows->declare(windowID::settings, {tr("Plenthorn"), {}, false, false});
    m_windows->declare(windowID::welcome, {tr("Welcome to Plenthorn"), {}, true, true});
    // The menu-bar label takes these requests over once it exists; opening twice only raises.
    m_requests.push_back(m_desktop.notifications().observe(notifications::openSettingsRequested,
                                                           [this] { m_windows->open(windowID::settings); }));
    m_requests.push_back(m_desktop.notifications().observe(notifications::openOnboardingRequested,
                                                           [this] { m_windows->open(windowID::welcome); }));
}

void PlenthornApp::launch() {
    declareScenes();
    m_menuBarExtra = std::make_unique<MenuBarExtra>(*m_model, m_executor);
    m_simulator = std::make_unique<DesktopSimulatorWindow>(m_desktop);
    // The simulator's reopen request stands in for reopening the application: the delegate learns
    // whether a window is already visible.
    QObject::connect(m_simulator.get(), &DesktopSimulatorWindow::reopenRequested, [this] { reopen(); });
    m_simulator->show();
    // launchWindow picks at most one window, from whether onboarding is needed and whether
    // settings show on launch.
    if (const auto id = launchWindow(m_model->needsOnboarding(), m_model->presentsSettingsOnLaunch()))
        m_windows->open(*id);
    // Runs after the windows and menu-bar item exist, so the delegate's launch handling finds them
    // in place.
    m_delegate->applicationDidFinishLaunching();
}

void PlenthornApp::reopen() {
    m_delegate->applicationShouldHandleReopen(m_windows->hasVisibleWindows());
}

void PlenthornApp::terminate() {
    m_delegate->applicationWillTerminate();
}

} // namespace plenthorn
