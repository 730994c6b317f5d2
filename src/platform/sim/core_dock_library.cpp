/*
 * Exposes the six Dock functions as addresses that the simulated loader hands out, each forwarding
 * to whichever DockProcess is current at the time of the call. The atomic pointer is the only
 * state they share; a Desktop sets it when built and clears it when destroyed, and until then
 * every getter answers as for a Dock that is down.
 */
#include "platform/sim/core_dock_library.h"

#include <atomic>

namespace plenthorn::sim {

namespace {

// Loads and stores are atomic, so a reader sees either null or a whole pointer.
std::atomic<DockProcess*> g_currentDock{nullptr};

void getOrientationAndPinning(std::int32_t* orientation, std::int32_t* pinning) {
    if (DockProcess* dock = g_currentDock.load())
        dock->getOrientationAndPinning(orientation, pinning);
}

void setOrientationAndPinning(std::int32_t orientation, std::int32_t pinning) {
    if (DockProcess* dock = g_currentDock.load())
        dock->setOrientationAndPinning(orientation, pinning);
}

float getTileSize() {
    DockProcess* dock = g_currentDock.load();
    // With no current Dock the tile size reads as 0.
    return dock ? dock->getTileSize() : 0.0f;
}

void setTileSize(float fraction) {
    if (DockProcess* dock = g_currentDock.load())
        dock->setTileSize(fraction);
}

unsigned char getAutoHideEnabled() {
    DockProcess* dock = g_currentDock.load();
    // Gives 1 or 0; with no current Dock it gives 0.
    return dock && dock->getAutoHideEnabled() ? 1 : 0;
}

void setAutoHideEnabled(unsigned char on) {
    if (DockProcess* dock = g_currentDock.load())
        dock->setAutoHideEnabled(on != 0);
}

// Only the address type changes; a caller must cast it back to the same signature before calling.
template <class F> DynamicLoader::Symbol address(F* function) {
    return reinterpret_cast<DynamicLoader::Symbol>(function);
}

} // namespace

DynamicLibraries::Symbols coreDockSymbols() {
    return {
        {QStringLiteral("CoreDockGetOrientationAndPinning"), address(&getOrientationAndPinning)},
        {QStringLiteral("CoreDockSetOrientationAndPinning"), address(&setOrientationAndPinning)},
        {QStringLiteral("CoreDockGetTileSize"), address(&getTileSize)},
        {QStringLiteral("CoreDockSetTileSize"), address(&setTileSize)},
        {QStringLiteral("CoreDockGetAutoHideEnabled"), address(&getAutoHideEnabled)},
        {QStringLiteral("CoreDockSetAutoHideEnabled"), address(&setAutoHideEnabled)},
    };
}

DockProcess* currentDock() {
    return g_currentDock.load();
}

void setCurrentDock(DockProcess* dock) {
    g_currentDock.store(dock);
}

void clearCurrentDock(DockProcess* dock) {
    // Compares before clearing, so a Desktop destroyed after a newer one took over leaves the
    // newer Dock in place.
    g_currentDock.compare_exchange_strong(dock, nullptr);
}

} // namespace plenthorn::sim
