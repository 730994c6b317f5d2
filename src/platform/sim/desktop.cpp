#include "platform/sim/desktop.h"

#include "platform/sim/core_dock_library.h"

namespace plenthorn::sim {

Desktop::Desktop(VirtualExecutor& clock) : m_clock(clock), m_notifications(clock) {
    m_libraries.add(coreDockLibraryPath, coreDockSymbols());
    setCurrentDock(&m_dock);
}

Desktop::~Desktop() {
    clearCurrentDock(&m_dock);
}

} // namespace plenthorn::sim
