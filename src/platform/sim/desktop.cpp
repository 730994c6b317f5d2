#include "platform/sim/desktop.h"

#include "platform/sim/core_dock_library.h"

namespace plenthorn::sim {

Desktop::Desktop(Executor& clock) : m_clock(clock), m_notifications(clock) {
    m_libraries.add(coreDockLibraryPath, coreDockSymbols());
    setCurrentDock(&m_dock);
    m_libraries.add(windowServer::libraryPath,
                    {{QString::fromLatin1(windowServer::mainConnectionIdName),
                      reinterpret_cast<DynamicLoader::Symbol>(windowServerMainConnectionFunction())},
                     {QString::fromLatin1(windowServer::setConnectionPropertyName),
                      reinterpret_cast<DynamicLoader::Symbol>(windowServerSetPropertyFunction())}});
    setCurrentWindowServer(&m_windowServer);
    m_accessibility.attachDock(&m_dock, &m_dockPlacement);
}

Desktop::~Desktop() {
    m_accessibility.attachDock(nullptr, nullptr);
    clearCurrentWindowServer(&m_windowServer);
    clearCurrentDock(&m_dock);
}

} // namespace plenthorn::sim
