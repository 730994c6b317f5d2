#pragma once
// The platform services that engine and application objects receive by constructor. The
// executable's main and each test fixture choose the implementations (host or simulated).
#include "platform/accessibility.h"
#include "platform/background_executor.h"
#include "platform/displays.h"
#include "platform/event_tap.h"
#include "platform/executor.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "platform/run_loop.h"
#include "platform/screens.h"
#include "platform/uuid_source.h"
#include "platform/wall_clock.h"

namespace plenthorn {

struct Platform {
    Executor& main;
    BackgroundExecutor& background;
    LogSink& log;
    NotificationCenter& notifications;
    Displays& displays;
    Screens& screens;
    Accessibility& accessibility;
    EventTaps& eventTaps;
    RunLoops& runLoops;
    Files& files;
    UuidSource& uuids;
    WallClock& wallClock;
};

} // namespace plenthorn
