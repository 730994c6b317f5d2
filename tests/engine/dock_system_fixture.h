#pragma once
// A simulated desktop with a DockSystem on it, and the Dock's recorded calls at hand.
#include "common/sim_dock_system.h"
#include "platform/sim/core_dock_library.h"

namespace plenthorn::testing {

class DockSystemTest : public SimTest {
protected:
    sim::DockProcess& dock() { return world.desktop.dock(); }
    sim::PreferenceStore& store() { return world.desktop.preferenceStore(); }
    void removeCoreDock() { world.desktop.libraries().remove(sim::coreDockLibraryPath); }
    // The private setters the Dock has seen, without the getters.
    std::vector<sim::CoreDockCall> setterCalls() {
        std::vector<sim::CoreDockCall> out;
        for (const auto& call : world.desktop.dock().coreDockCalls())
            if (call.function.startsWith(QLatin1String("CoreDockSet")))
                out.push_back(call);
        return out;
    }

    DockSystem system{dockSystemOn(world)};
};

} // namespace plenthorn::testing
