/*
 * Reads and changes the Dock's edge, tile size, autohide and hot corners. Setters use the CoreDock
 * functions when all six resolve from ApplicationServices. Otherwise they write the Dock's
 * preference domain and end the Dock process so its next launch reads the new value. The functions
 * are loaded on first use and kept for the object's life, so the choice of path stays fixed.
 * Preference reads synchronize the domain first and turn NaN, infinite, missing or mistyped values
 * into defaults.
 */
#include "engine/dock_system.h"

#include "platform/tile_size.h"

#include <algorithm>
#include <cmath>

namespace plenthorn {

namespace {

const QString dockDomain = QStringLiteral("com.apple.dock");
const QString spacesDomain = QStringLiteral("com.apple.spaces");
const QString dockBundleIdentifier = QStringLiteral("com.apple.dock");
const QString applicationServicesPath =
    QStringLiteral("/System/Library/Frameworks/ApplicationServices.framework/ApplicationServices");

// The CoreDock orientation codes for the three edges and the pinning used when setting an edge.
constexpr std::int32_t orientationBottom = 2;
constexpr std::int32_t orientationLeft = 3;
constexpr std::int32_t orientationRight = 4;
constexpr std::int32_t pinningMiddle = 2;

std::int32_t orientationCode(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return orientationLeft;
    case DockEdge::right:
        return orientationRight;
    case DockEdge::bottom:
        break;
    }
    return orientationBottom;
}

// Any code other than the left and right ones, 0 included, reads as bottom.
DockEdge edgeOfOrientation(std::int32_t code) {
    if (code == orientationLeft)
        return DockEdge::left;
    if (code == orientationRight)
        return DockEdge::right;
    return DockEdge::bottom;
}

// A finite number of a preference value (Booleans count); none for anything else. A preference
// that any process can write may hold NaN or infinity, which must not reach a conversion.
std::optional<double> finiteNumber(const std::optional<PrefValue>& value) {
    std::optional<double> n = value ? value->number() : std::nullopt;
    return n && std::isfinite(*n) ? n : std::nullopt;
}

// A number of a preference value that is not NaN; infinities are left to the clamps.
std::optional<double> comparableNumber(const std::optional<PrefValue>& value) {
    std::optional<double> n = value ? value->number() : std::nullopt;
    return n && !std::isnan(*n) ? n : std::nullopt;
}

// Writes the symbol into out even when it is null, and reports whether it resolved.
template <class F> bool lookUp(DynamicLoader& loader, LibraryHandle library, const char* name, F& out) {
    out = reinterpret_cast<F>(loader.symbol(library, name));
    return out != nullptr;
}

} // namespace

DockSystem::DockSystem(PreferenceDomains& preferences, DynamicLoader& loader, RunningApplications& apps,
                       LogSink& log)
    : m_preferences(preferences), m_loader(loader), m_apps(apps), m_log(log, QStringLiteral("DockSystem")) {}

// call_once runs the load at most once, even when it fails, so a failed load is not retried.
const CoreDockFunctions& DockSystem::coreDock() {
    std::call_once(m_loadOnce, [this] { loadCoreDock(); });
    return m_coreDock;
}

void DockSystem::loadCoreDock() {
    const std::optional<LibraryHandle> library =
        m_loader.open(applicationServicesPath, DynamicLoader::lazyBinding);
    if (!library)
        return;
    CoreDockFunctions f;
    // The && chain stops at the first missing symbol, and m_coreDock is assigned only when all six
    // resolve, so a partial set is never stored.
    const bool all =
        lookUp(m_loader, *library, "CoreDockGetOrientationAndPinning", f.getOrientationAndPinning) &&
        lookUp(m_loader, *library, "CoreDockSetOrientationAndPinning", f.setOrientationAndPinning) &&
        lookUp(m_loader, *library, "CoreDockGetTileSize", f.getTileSize) &&
        lookUp(m_loader, *library, "CoreDockSetTileSize", f.setTileSize) &&
        lookUp(m_loader, *library, "CoreDockGetAutoHideEnabled", f.getAutoHideEnabled) &&
        lookUp(m_loader, *library, "CoreDockSetAutoHideEnabled", f.setAutoHideEnabled);
    if (!all) {
        m_log.error(QStringLiteral("CoreDock functions unavailable; using preferences fallback"));
        return;
    }
    m_coreDock = f;
}

std::optional<PrefValue> DockSystem::dockValue(const QString& key) {
    return m_preferences.copyValue(key, dockDomain);
}

ScreenCornerSet DockSystem::hotCorners() {
    m_preferences.synchronize(dockDomain);
    ScreenCornerSet active;
    for (ScreenCorner corner : allScreenCorners) {
        // A corner counts as active when its finite action value, truncated, exceeds 1. Example:
        // 1.9 truncates to 1 and is inactive; 2 is active.
        const std::optional<double> action = finiteNumber(dockValue(hotCornerKey(corner)));
        if (action && std::trunc(*action) > 1.0)
            active.insert(corner);
    }
    return active;
}

DockStyle DockSystem::currentStyle() {
    const CoreDockFunctions& functions = coreDock();
    return functions.isFull() ? currentStyleFromCoreDock(functions) : currentStyleFromPreferences();
}

// Always the preference values, even when CoreDock is loaded.
DockStyle DockSystem::storedStyle() {
    return currentStyleFromPreferences();
}

DockStyle DockSystem::currentStyleFromCoreDock(const CoreDockFunctions& functions) {
    std::int32_t orientation = 0;
    std::int32_t pinning = 0;
    functions.getOrientationAndPinning(&orientation, &pinning);
    const float size = functions.getTileSize();
    DockStyle style;
    style.edge = edgeOfOrientation(orientation);
    // NaN or non-positive sizes read as 0, and sizes above 1 are capped. Example: 1.3 gives 1.0.
    style.tileSize = std::isnan(size) || size <= 0.0f ? 0.0 : std::min(1.0, double(size));
    style.autohide = functions.getAutoHideEnabled() != 0;
    return style;
}

DockStyle DockSystem::currentStyleFromPreferences() {
    m_preferences.synchronize(dockDomain);
    DockStyle style;
    const std::optional<PrefValue> orientation = dockValue(QStringLiteral("orientation"));
    const QString* name = orientation ? orientation->string() : nullptr;
    // Only a string that exactly matches a stored edge name counts; anything else gives bottom.
    style.edge = name ? parseDockEdge(*name).value_or(DockEdge::bottom) : DockEdge::bottom;
    // A missing or NaN tile size reads as 48 points; an infinity passes through to tileFraction.
    const double points = comparableNumber(dockValue(QStringLiteral("tilesize"))).value_or(48.0);
    style.tileSize = *tileFraction(points);
    const std::optional<PrefValue> autohide = dockValue(QStringLiteral("autohide"));
    const std::optional<double> hides = autohide ? autohide->number() : std::nullopt;
    style.autohide = hides && *hides != 0.0;
    return style;
}

std::optional<RunningApplication> DockSystem::dockApplication() {
    // The first of the running applications with the Dock's bundle identifier; none when no Dock
    // runs.
    const std::vector<RunningApplication> docks = m_apps.runningApplications(dockBundleIdentifier);
    if (docks.empty())
        return std::nullopt;
    return docks.front();
}

bool DockSystem::displaysHaveSeparateSpaces() {
    m_preferences.synchronize(spacesDomain);
    const std::optional<PrefValue> spans =
        m_preferences.copyValue(QStringLiteral("spans-displays"), spacesDomain);
    const std::optional<double> shared = spans ? spans->number() : std::nullopt;
    // Displays count as separate when spans-displays is missing, not a number, or 0.
    return !shared || *shared == 0.0;
}

// The value is synchronized before the Dock is terminated, so it is stored before that process
// ends. With no Dock running, only the write happens.
void DockSystem::writeAndRelaunch(const QString& key, const PrefValue& value) {
    m_preferences.setValue(key, value, dockDomain);
    m_preferences.synchronize(dockDomain);
    if (const std::optional<RunningApplication> dock = dockApplication())
        m_apps.terminate(*dock);
}

void DockSystem::setEdge(DockEdge edge) {
    const CoreDockFunctions& functions = coreDock();
    // With CoreDock, the pinning is always set to the middle.
    if (functions.isFull())
        functions.setOrientationAndPinning(orientationCode(edge), pinningMiddle);
    else
        writeAndRelaunch(QStringLiteral("orientation"), PrefValue(storedString(edge)));
}

void DockSystem::setTileSize(double fraction) {
    // A fraction with no whole point size changes nothing on either path. Otherwise CoreDock gets
    // the fraction rebuilt from whole points, and the preference gets the points.
    const std::optional<int> points = wholeTilePoints(fraction);
    if (!points)
        return;
    const CoreDockFunctions& functions = coreDock();
    if (functions.isFull())
        functions.setTileSize(static_cast<float>(coreDockTileSize(fraction)));
    else
        writeAndRelaunch(QStringLiteral("tilesize"), PrefValue(*points));
}

void DockSystem::setAutohide(bool on) {
    const CoreDockFunctions& functions = coreDock();
    if (functions.isFull())
        functions.setAutoHideEnabled(on ? 1 : 0);
    else
        writeAndRelaunch(QStringLiteral("autohide"), PrefValue(on));
}

void DockSystem::apply(const DockStyle& style) {
    const DockStyle current = currentStyle();
    if (current.edge != style.edge)
        setEdge(style.edge);
    // Tile sizes are compared in rounded points, so fractions that round alike cause no write.
    // Each differing field is set on its own, so on the preference path each change ends the Dock
    // again.
    if (roundedTilePoints(current.tileSize) != roundedTilePoints(style.tileSize))
        setTileSize(style.tileSize); // makes no call for a size that is not a number
    if (current.autohide != style.autohide)
        setAutohide(style.autohide);
}

bool DockSystem::forceRestartDock(bool maskWithAutohide) {
    const std::optional<RunningApplication> dock = dockApplication();
    if (!dock)
        return false;
    m_log.notice(QStringLiteral("Force-restarting the Dock (pid %1)").arg(dock->processIdentifier));
    if (!maskWithAutohide)
        return m_apps.forceTerminate(*dock);
    // Autohide is written before the force-terminate, so the Dock that comes back starts hidden.
    // When termination fails, autohide is written false rather than its earlier value.
    presetAutohide(true);
    if (m_apps.forceTerminate(*dock))
        return true;
    presetAutohide(false);
    return false;
}

void DockSystem::presetAutohide(bool on) {
    m_preferences.setValue(QStringLiteral("autohide"), PrefValue(on), dockDomain);
    m_preferences.synchronize(dockDomain);
}

void DockSystem::presetStyle(const DockStyle& style) {
    m_preferences.setValue(QStringLiteral("orientation"), PrefValue(storedString(style.edge)), dockDomain);
    // The tile size is written only when it has a whole point size; edge and autohide are always
    // written, then one synchronize.
    if (const std::optional<int> points = wholeTilePoints(style.tileSize))
        m_preferences.setValue(QStringLiteral("tilesize"), PrefValue(*points), dockDomain);
    m_preferences.setValue(QStringLiteral("autohide"), PrefValue(style.autohide), dockDomain);
    m_preferences.synchronize(dockDomain);
}

double DockSystem::coreDockTileSize(double fraction) {
    const std::optional<int> points = wholeTilePoints(fraction);
    if (!points)
        return std::nan("");
    // The size is first rounded to whole points, so fractions that round alike give the same
    // CoreDock value. The value is (points − smallestTilePoints + 0.25) / tilePointRange, capped
    // at 1.
    return std::min(1.0, (*points - smallestTilePoints + 0.25) / tilePointRange);
}

} // namespace plenthorn
