#pragma once
// The Dock's door on a simulated world: its desktop's preferences, libraries and running Dock.
#include "common/sim_fixture.h"
#include "engine/dock_system.h"

namespace plenthorn::testing {

inline DockSystem dockSystemOn(SimWorld& world) {
    sim::Desktop& d = world.desktop;
    return {d.preferences(), d.libraries(), d.runningApplications(), world.log};
}

} // namespace plenthorn::testing
