#pragma once
// A fresh simulated desktop on virtual time, with a capturing log, for engine and model tests.
#include "platform/platform.h"
#include "platform/sim/desktop.h"
#include "support/capturing_log_sink.h"
#include "support/test_backgrounds.h"
#include "support/virtual_executor.h"

#include <gtest/gtest.h>

namespace plenthorn::testing {

struct SimWorld {
    VirtualExecutor executor;
    InlineBackground background;
    CapturingLogSink log;
    sim::Desktop desktop{executor};

    Platform platform() { return desktop.platform(background, log); }
};

class SimTest : public ::testing::Test {
protected:
    SimWorld world;
};

} // namespace plenthorn::testing
