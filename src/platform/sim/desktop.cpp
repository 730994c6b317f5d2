/*
 * Builds the simulated desktop: it registers the Dock library and the window server's library with
 * its own loader and makes its Dock and window server the process-wide current ones. The
 * destructor undoes that in reverse, and platform() bundles the member services into one Platform
 * on this desktop's clock.
 */
#include "platform/sim/desktop.h"

#include "platform/sim/core_dock_library.h"

namespace plenthorn::sim {

Desktop::Desktop(Executor& clock, PreferenceStore::Values dockPreferences)
    : m_clock(clock), m_notifications(clock), m_preferenceStore({{dockDomain, std::move(dockPreferences)}}) {
    m_libraries.add(coreDockLibraryPath, coreDockSymbols());
    // From here the Dock functions act on this desktop's Dock until the destructor clears it.
    setCurrentDock(&m_dock);
    // The two window-server functions come from that library's own getters, cast to the loader's
    // symbol type.
    m_libraries.add(windowServer::libraryPath,
                    {{QString::fromLatin1(windowServer::mainConnectionIdName),
                      reinterpret_cast<DynamicLoader::Symbol>(windowServerMainConnectionFunction())},
                     {QString::fromLatin1(windowServer::setConnectionPropertyName),
                      reinterpret_cast<DynamicLoader::Symbol>(windowServerSetPropertyFunction())}});
    setCurrentWindowServer(&m_windowServer);
    m_accessibility.attachDock(&m_dock, &m_dockPlacement);
}

// Detaches and clears before the members die; each clear only takes effect while the pointer still
// names this desktop's member.
Desktop::~Desktop() {
    m_accessibility.attachDock(nullptr, nullptr);
    clearCurrentWindowServer(&m_windowServer);
    clearCurrentDock(&m_dock);
}

Platform Desktop::platform(BackgroundExecutor& background, LogSink& log) {
    // The file tree serves both file lookup and thumbnails.
    return Platform{
        .main = m_clock,
        .background = background,
        .log = log,
        .notifications = notifications(),
        .displays = displays(),
        .screens = screens(),
        .accessibility = accessibility(),
        .eventTaps = eventTaps(),
        .runLoops = runLoops(),
        .preferences = preferences(),
        .loader = libraries(),
        .runningApplications = runningApplications(),
        .files = files(),
        .uuids = uuids(),
        .wallClock = wallClock(),
        .bundle = bundle(),
        .system = operatingSystem(),
        .urls = urls(),
        .loginItem = loginItem(),
        .fileLookup = fileTree(),
        .thumbnails = fileTree(),
        .pointerEvents = pointerEvents(),
        .cursor = cursor(),
        .fileIcons = fileIcons(),
        .reduceMotion = reduceMotion(),
    };
}

} // namespace plenthorn::sim
