#pragma once
// The one door to the Dock's settings and process. Edge, icon size and auto-hide go through the
// Dock's six private functions when all of them can be found; otherwise through the Dock's
// preferences, after which the Dock is asked to quit so that it relaunches with them. Hot corners,
// the Spaces setting and the forced restart always use the preferences and the running Dock.
// Main thread, except coreDock(), whose first use is safe from any thread.
#include "engine/dock_style.h"
#include "platform/dynamic_loader.h"
#include "platform/log.h"
#include "platform/preference_domains.h"
#include "platform/running_applications.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace plenthorn {

// The private Dock functions: all six, or none.
struct CoreDockFunctions {
    using GetOrientationAndPinning = void (*)(std::int32_t* orientation, std::int32_t* pinning);
    using SetOrientationAndPinning = void (*)(std::int32_t orientation, std::int32_t pinning);
    using GetTileSize = float (*)();
    using SetTileSize = void (*)(float fraction);
    using GetAutoHideEnabled = unsigned char (*)();
    using SetAutoHideEnabled = void (*)(unsigned char on);

    GetOrientationAndPinning getOrientationAndPinning = nullptr;
    SetOrientationAndPinning setOrientationAndPinning = nullptr;
    GetTileSize getTileSize = nullptr;
    SetTileSize setTileSize = nullptr;
    GetAutoHideEnabled getAutoHideEnabled = nullptr;
    SetAutoHideEnabled setAutoHideEnabled = nullptr;

    bool isFull() const { return getOrientationAndPinning != nullptr; }
};

class DockSystem {
public:
    DockSystem(PreferenceDomains& preferences, DynamicLoader& loader, RunningApplications& apps,
               LogSink& log);

    // The corners whose hot-corner action is set.
    ScreenCornerSet hotCorners();
    DockStyle currentStyle();
    // The style kept in the Dock's preferences, which it takes when it launches: what a Dock that
    // is down comes back with.
    DockStyle storedStyle();
    std::optional<RunningApplication> dockApplication();
    bool displaysHaveSeparateSpaces();

    void setEdge(DockEdge edge);
    // A size that is not a number changes nothing.
    void setTileSize(double fraction);
    void setAutohide(bool on);
    // Changes what differs from the Dock's current style: edge, whole-point size, auto-hide.
    void apply(const DockStyle& style);
    // True when the Dock was terminated. With the mask the Dock comes back hidden.
    bool forceRestartDock(bool maskWithAutohide);
    // Stores the auto-hide that the Dock reads when it next launches; what the private functions
    // set never reaches a Dock that is away.
    void presetAutohide(bool on);
    // Stores the whole style (edge, whole-point size, auto-hide) for the Dock's next launch.
    void presetStyle(const DockStyle& style);

    // The fraction handed to the Dock: a quarter point above the whole point, at most 1; NaN for
    // a fraction that is not a number.
    static double coreDockTileSize(double fraction);

    // Loaded at the first use, once for this object.
    const CoreDockFunctions& coreDock();

private:
    void loadCoreDock();
    DockStyle currentStyleFromCoreDock(const CoreDockFunctions& functions);
    DockStyle currentStyleFromPreferences();
    // The fallback of the writers: store, synchronize, ask the Dock to quit.
    void writeAndRelaunch(const QString& key, const PrefValue& value);
    std::optional<PrefValue> dockValue(const QString& key);

    PreferenceDomains& m_preferences;
    DynamicLoader& m_loader;
    RunningApplications& m_apps;
    Logger m_log;
    std::once_flag m_loadOnce;
    CoreDockFunctions m_coreDock;
};

} // namespace plenthorn
