#pragma once
// A fresh simulated desktop on virtual time, with a capturing log, for engine and model tests.
#include "platform/platform.h"
#include "platform/sim/desktop.h"
#include "platform/virtual_executor.h"

#include <gtest/gtest.h>

namespace plenthorn::testing {

struct SimWorld {
    VirtualExecutor executor;
    InlineBackground background;
    CapturingLogSink log;
    sim::Desktop desktop{executor};

    Platform platform() {
        return Platform{
            .main = executor,
            .background = background,
            .log = log,
            .notifications = desktop.notifications(),
            .displays = desktop.displays(),
            .screens = desktop.screens(),
            .accessibility = desktop.accessibility(),
            .eventTaps = desktop.eventTaps(),
            .runLoops = desktop.runLoops(),
            .preferences = desktop.preferences(),
            .loader = desktop.libraries(),
            .runningApplications = desktop.runningApplications(),
            .files = desktop.files(),
            .uuids = desktop.uuids(),
            .wallClock = desktop.wallClock(),
            .bundle = desktop.bundle(),
            .system = desktop.operatingSystem(),
            .urls = desktop.urls(),
            .loginItem = desktop.loginItem(),
            .fileLookup = desktop.fileTree(),
            .thumbnails = desktop.fileTree(),
            .pointerEvents = desktop.pointerEvents(),
            .cursor = desktop.cursor(),
            .fileIcons = desktop.fileIcons(),
        };
    }
};

class SimTest : public ::testing::Test {
protected:
    SimWorld world;
};

} // namespace plenthorn::testing
