#pragma once
// The Dock's six private functions as a simulated system library. They are plain C functions, so
// they cannot carry the Dock they act on: they reach it through one process-wide pointer, which
// each Desktop sets to its own Dock when it is built and clears when it is destroyed (a fresh
// Desktop per test resets it). With no current Dock they behave as with a Dock that is down.
#include "platform/sim/dock_process.h"
#include "platform/sim/dynamic_libraries.h"

namespace plenthorn::sim {

inline const QString coreDockLibraryPath =
    QStringLiteral("/System/Library/Frameworks/ApplicationServices.framework/ApplicationServices");

// The six functions by their names.
DynamicLibraries::Symbols coreDockSymbols();

DockProcess* currentDock();
void setCurrentDock(DockProcess* dock);
// Clears the pointer only while it still points to `dock`.
void clearCurrentDock(DockProcess* dock);

} // namespace plenthorn::sim
