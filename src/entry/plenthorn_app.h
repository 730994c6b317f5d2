#pragma once
// The running program, built once in dependency order: the simulated desktop on the Qt event loop
// with the host's real services where this machine has them, the one model, the updater, the
// delegate, the scenes and the desktop simulator window. Torn down so that no pending work or
// suspended task outlives what it refers to.
#include "app/app_model.h"
#include "app/updater.h"
#include "entry/app_delegate.h"
#include "entry/app_scenes.h"
#include "entry/desktop_simulator_window.h"
#include "entry/host_application.h"
#include "entry/host_reduce_motion.h"
#include "platform/host/app_bundle_info.h"
#include "platform/host/desktop_url_opener.h"
#include "platform/host/image_reader_thumbnailer.h"
#include "platform/host/local_files.h"
#include "platform/host/qt_executor.h"
#include "platform/host/qt_files.h"
#include "platform/host/qt_log_sink.h"
#include "platform/host/qt_uuid_source.h"
#include "platform/host/qt_wall_clock.h"
#include "platform/host/settings_user_defaults.h"
#include "platform/host/thread_pool_background.h"
#include "platform/host/xdg_autostart_login_item.h"
#include "platform/sim/desktop.h"
#include "platform/sim/dock_preferences_file.h"
#include "views/dock_contents.h"
#include "windows/unsaved_quit_dialog.h"

#include <memory>
#include <optional>
#include <vector>

namespace plenthorn {

class PlenthornApp {
public:
    // `executor` is the program's one main executor; it must outlive the app, which empties it when
    // torn down.
    explicit PlenthornApp(host::QtExecutor& executor, int displayCount = 2);
    ~PlenthornApp();
    PlenthornApp(const PlenthornApp&) = delete;
    PlenthornApp& operator=(const PlenthornApp&) = delete;

    // Declares the scenes, opens the launch window, then lets the delegate start everything.
    void launch();
    // The user opened the application again while it runs: the label comes back if it was put away,
    // and the delegate asks for a window.
    void reopen();
    // At termination (aboutToQuit): everything is saved once it returns.
    void terminate();
    // A read of the disk is still under way off the main thread (the setups' load), which the
    // teardown would wait for.
    bool isReadingDisk() const { return m_model->isLoadingSetups(); }

    // Where the run writes the simulated system's desktop pictures.
    static QString desktopPicturesFolder();
    // Where the simulated Dock keeps its own settings between runs; empty without a data folder.
    static QString dockPreferencesPath(const Files& files);
    // Removes the temporary files that saves of the setups and of the Dock's settings left when cut short.
    static void removeSaveLeftovers(const Files& files);
    // What an earlier run kept there: nothing for a missing file; none (logged) for one that is not
    // a regular file, is malformed or oversized, which is then left as it is for this run.
    static std::optional<sim::PreferenceStore::Values> savedDockPreferences(const QString& path,
                                                                            LogSink& log);
    // Logs each of `pictures` that is not a picture file that can be read, which is left as it is.
    static void logUnusableDesktopPictures(const std::vector<QUrl>& pictures, LogSink& log);

private:
    Platform platform();
    void askToQuit(const UnsavedChanges& unsaved);
    void attachDisplays(int count);

    host::QtExecutor& m_executor;
    std::unique_ptr<host::ThreadPoolBackground> m_background = std::make_unique<host::ThreadPoolBackground>();
    host::QtLogSink m_log;
    host::QtFiles m_files;
    std::optional<sim::PreferenceStore::Values> m_savedDockPreferences =
        savedDockPreferences(dockPreferencesPath(m_files), m_log);
    sim::Desktop m_desktop{m_executor, m_savedDockPreferences.value_or(sim::PreferenceStore::Values{})};
    std::optional<sim::DockPreferencesFile> m_dockPreferencesFile;
    host::SettingsUserDefaults m_defaults{m_log};
    host::LocalFiles m_fileLookup;
    host::ImageReaderThumbnailer m_thumbnails;
    host::DesktopUrlOpener m_urls{m_log};
    host::XdgAutostartLoginItem m_loginItem;
    host::AppBundleInfo m_bundle;
    host::QtUuidSource m_uuids;
    host::QtWallClock m_wallClock;
    HostApplication m_application;
    // The simulated system's reduce-motion setting starts as the host desktop's own and follows it;
    // the simulator window's switch changes it too.
    HostReduceMotion m_hostReduceMotion{
        [this] { m_desktop.reduceMotion().setOn(m_hostReduceMotion.shouldReduceMotion()); }};
    DockMoverContext m_moverContext;
    std::unique_ptr<DockSystem> m_dockSystem;
    std::unique_ptr<Wallpapers> m_wallpapers;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<Updater> m_updater;
    // The Dock's items for the previews of the panel and the windows; the Dock's entries name
    // simulated applications, so they are read, and their icons drawn, from the simulation.
    std::unique_ptr<DockContents> m_dockContents;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppScenes> m_scenes;
    std::unique_ptr<DesktopSimulatorWindow> m_simulator;
    std::unique_ptr<UnsavedQuitDialog> m_quitDialog;
    std::vector<QUrl> m_desktopPictures;
};

} // namespace plenthorn
