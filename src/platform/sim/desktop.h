#pragma once
// The simulated macOS desktop: a world model on the runtime's main executor (virtual time in tests,
// real time in the program). It decides its behaviour from its own state and never calls engine
// code. Each platform service it implements lives in its own file under sim/ and is reached from here.
#include "platform/executor.h"
#include "platform/notification_center.h"
#include "platform/platform.h"
#include "platform/sim/accessibility.h"
#include "platform/sim/app_bundle.h"
#include "platform/sim/application.h"
#include "platform/sim/cursor.h"
#include "platform/sim/desktop_changes.h"
#include "platform/sim/display_service.h"
#include "platform/sim/display_world.h"
#include "platform/sim/dock_placement.h"
#include "platform/sim/dock_process.h"
#include "platform/sim/dynamic_libraries.h"
#include "platform/sim/event_taps.h"
#include "platform/sim/file_tree.h"
#include "platform/sim/login_item.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/operating_system.h"
#include "platform/sim/pointer.h"
#include "platform/sim/pointer_events.h"
#include "platform/sim/preference_store.h"
#include "platform/sim/reduce_motion.h"
#include "platform/sim/run_loops.h"
#include "platform/sim/running_apps.h"
#include "platform/sim/screen_service.h"
#include "platform/sim/sequential_uuids.h"
#include "platform/sim/update_framework.h"
#include "platform/sim/url_recorder.h"
#include "platform/sim/virtual_wall_clock.h"
#include "platform/sim/window_server.h"
#include "platform/sim/workspace_icons.h"

namespace plenthorn::sim {

class Desktop {
public:
    // `dockPreferences`: the Dock's own preferences kept from an earlier run, read when it launches.
    explicit Desktop(Executor& clock, PreferenceStore::Values dockPreferences = {});
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    Executor& clock() { return m_clock; }
    // Every platform service from this desktop, on its clock, with the given background and log.
    Platform platform(BackgroundExecutor& background, LogSink& log);
    NotificationCenter& notifications() { return m_notifications; }
    // What a person sees of the desktop changed (for the simulator window, not for the program).
    DesktopChanges& changes() { return m_changes; }
    Accessibility& accessibility() { return m_accessibility; }
    RunLoops& runLoops() { return m_runLoops; }
    EventTaps& eventTaps() { return m_eventTaps; }
    Pointer& pointer() { return m_pointer; }
    AppBundle& bundle() { return m_bundle; }
    OperatingSystem& operatingSystem() { return m_operatingSystem; }
    UrlRecorder& urls() { return m_urls; }
    LoginItem& loginItem() { return m_loginItem; }
    FileTree& fileTree() { return m_fileTree; }
    Application& application() { return m_application; }
    UpdateFramework& updateFramework() { return m_updateFramework; }
    DisplayWorld& displayWorld() { return m_displayWorld; }
    Displays& displays() { return m_displays; }
    Screens& screens() { return m_screens; }
    // The preference domains as every process sees them, and this application's view of them.
    PreferenceStore& preferenceStore() { return m_preferenceStore; }
    PreferenceClient& preferences() { return m_preferences; }
    DynamicLibraries& libraries() { return m_libraries; }
    RunningApps& runningApplications() { return m_runningApps; }
    // Running from the start; the current Dock of the private Dock functions while this lives.
    DockProcess& dock() { return m_dock; }
    MemoryFiles& files() { return m_files; }
    SequentialUuids& uuids() { return m_uuids; }
    VirtualWallClock& wallClock() { return m_wallClock; }
    // Where the Dock shows and how pointer pushes move it; its bar in the Accessibility tree.
    DockPlacement& dockPlacement() { return m_dockPlacement; }
    PointerEvents& pointerEvents() { return m_pointerEvents; }
    Cursor& cursor() { return m_cursor; }
    // The current window server of its private library's functions while this lives.
    WindowServer& windowServer() { return m_windowServer; }
    WorkspaceIcons& fileIcons() { return m_fileIcons; }
    ReduceMotion& reduceMotion() { return m_reduceMotion; }

private:
    Executor& m_clock;
    NotificationCenter m_notifications;
    DesktopChanges m_changes{m_clock};
    Accessibility m_accessibility{m_changes};
    RunLoops m_runLoops;
    EventTaps m_eventTaps{m_accessibility};
    Pointer m_pointer{m_eventTaps, m_changes};
    AppBundle m_bundle;
    OperatingSystem m_operatingSystem;
    UrlRecorder m_urls;
    LoginItem m_loginItem;
    FileTree m_fileTree;
    Application m_application;
    UpdateFramework m_updateFramework{m_clock};
    DisplayWorld m_displayWorld{m_notifications, m_changes};
    DisplayService m_displays{m_displayWorld};
    ScreenService m_screens{m_displayWorld};
    PreferenceStore m_preferenceStore; // before the Dock, which reads it when it launches
    PreferenceClient m_preferences{m_preferenceStore};
    DynamicLibraries m_libraries;
    RunningApps m_runningApps;
    DockProcess m_dock{m_clock, m_preferenceStore, m_runningApps};
    MemoryFiles m_files;
    SequentialUuids m_uuids;
    VirtualWallClock m_wallClock{m_clock};
    DockPlacement m_dockPlacement{m_clock, m_displayWorld, m_dock, m_pointer, m_notifications, m_changes};
    PointerEvents m_pointerEvents{m_clock, m_pointer};
    WindowServer m_windowServer;
    Cursor m_cursor{m_pointer, m_windowServer};
    WorkspaceIcons m_fileIcons;
    ReduceMotion m_reduceMotion{m_notifications, m_changes};
};

} // namespace plenthorn::sim
