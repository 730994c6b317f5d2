#pragma once
// The simulated macOS desktop: a world model on the same virtual clock as the runtime. It decides
// its behaviour from its own state and never calls engine code. Each platform service it implements
// lives in its own file under sim/ and is reached from here.
#include "platform/notification_center.h"
#include "platform/sim/accessibility.h"
#include "platform/sim/app_bundle.h"
#include "platform/sim/application.h"
#include "platform/sim/display_service.h"
#include "platform/sim/display_world.h"
#include "platform/sim/event_taps.h"
#include "platform/sim/file_tree.h"
#include "platform/sim/login_item.h"
#include "platform/sim/operating_system.h"
#include "platform/sim/pointer.h"
#include "platform/sim/run_loops.h"
#include "platform/sim/screen_service.h"
#include "platform/sim/update_framework.h"
#include "platform/sim/url_recorder.h"
#include "platform/virtual_executor.h"

namespace plenthorn::sim {

class Desktop {
public:
    explicit Desktop(VirtualExecutor& clock);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    VirtualExecutor& clock() { return m_clock; }
    NotificationCenter& notifications() { return m_notifications; }
    Accessibility& accessibility() { return m_accessibility; }
    RunLoops& runLoops() { return m_runLoops; }
    EventTaps& eventTaps() { return m_eventTaps; }
    Pointer& pointer() { return m_pointer; }
    AppBundle& bundle() { return m_bundle; }
    OperatingSystem& operatingSystem() { return m_operatingSystem; }
    UrlRecorder& urls() { return m_urls; }
    LoginItem& loginItem() { return m_loginItem; }
    FileTree& files() { return m_files; }
    Application& application() { return m_application; }
    UpdateFramework& updateFramework() { return m_updateFramework; }
    DisplayWorld& displayWorld() { return m_displayWorld; }
    Displays& displays() { return m_displays; }
    Screens& screens() { return m_screens; }

private:
    VirtualExecutor& m_clock;
    NotificationCenter m_notifications;
    Accessibility m_accessibility;
    RunLoops m_runLoops;
    EventTaps m_eventTaps{m_accessibility};
    Pointer m_pointer{m_eventTaps};
    AppBundle m_bundle;
    OperatingSystem m_operatingSystem;
    UrlRecorder m_urls;
    LoginItem m_loginItem;
    FileTree m_files;
    Application m_application;
    UpdateFramework m_updateFramework{m_clock};
    DisplayWorld m_displayWorld{m_notifications};
    DisplayService m_displays{m_displayWorld};
    ScreenService m_screens{m_displayWorld};
};

} // namespace plenthorn::sim
