/*
 * Gathers one reference to each platform service into a single aggregate. The aggregate owns none
 * of them, so the chosen implementations must outlive every object that keeps the Platform or any
 * of its references.
 */
#pragma once
// The platform services that engine and application objects receive by constructor. The
// executable's main and each test fixture choose the implementations (host or simulated).
#include "platform/accessibility.h"
#include "platform/background_executor.h"
#include "platform/bundle_info.h"
#include "platform/cursor.h"
#include "platform/displays.h"
#include "platform/dynamic_loader.h"
#include "platform/event_tap.h"
#include "platform/executor.h"
#include "platform/file_icons.h"
#include "platform/file_lookup.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/login_item.h"
#include "platform/notification_center.h"
#include "platform/pointer_events.h"
#include "platform/preference_domains.h"
#include "platform/reduce_motion.h"
#include "platform/run_loop.h"
#include "platform/running_applications.h"
#include "platform/screens.h"
#include "platform/system_info.h"
#include "platform/thumbnailer.h"
#include "platform/url_opener.h"
#include "platform/uuid_source.h"
#include "platform/wall_clock.h"

namespace plenthorn {

// Every member is a reference, so a Platform can be neither default-built nor reassigned. It is
// brace-initialized with all 25 services, and designated initializers must follow this declaration
// order.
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
    PreferenceDomains& preferences;
    DynamicLoader& loader;
    RunningApplications& runningApplications;
    Files& files;
    UuidSource& uuids;
    WallClock& wallClock;
    BundleInfo& bundle;
    SystemInfo& system;
    UrlOpener& urls;
    LoginItemService& loginItem;
    FileLookup& fileLookup;
    Thumbnailer& thumbnails;
    PointerEvents& pointerEvents;
    Cursor& cursor;
    FileIcons& fileIcons;
    ReduceMotionSetting& reduceMotion;
};

} // namespace plenthorn
