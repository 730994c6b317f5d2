// The simulated Dock's settings file (SimulatedDock.json) as anything may have left it: what it accepts
// writes back to the same values, and a desktop started with them runs its Dock and gives the Dock's
// style without undefined behaviour.
#include "engine/dock_system.h"
#include "platform/sim/desktop.h"
#include "platform/sim/dock_preferences_file.h"
#include "support/capturing_log_sink.h"
#include "support/virtual_executor.h"

#include <cstdint>
#include <cstdlib>

using namespace plenthorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > std::size_t(sim::dockPreferencesFileLimit))
        return 0; // the program does not read a larger file
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto decoded = sim::decodeDockPreferences(bytes);
    auto* values = std::get_if<sim::PreferenceStore::Values>(&decoded);
    if (!values)
        return 0;
    const auto again = sim::decodeDockPreferences(sim::encodeDockPreferences(*values));
    if (const auto* back = std::get_if<sim::PreferenceStore::Values>(&again); !back || *back != *values)
        std::abort();

    VirtualExecutor clock;
    CapturingLogSink log;
    sim::Desktop desktop(clock, *values);
    if (!desktop.dock().isRunning())
        desktop.dock().launch();
    clock.advance(seconds(2));
    DockSystem system(desktop.preferences(), desktop.libraries(), desktop.runningApplications(), log);
    const DockStyle style = system.currentStyle();
    if (!(style.tileSize >= 0 && style.tileSize <= 1))
        std::abort(); // the file holds only sizes the Dock has
    return 0;
}
