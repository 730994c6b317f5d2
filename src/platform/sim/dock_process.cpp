/*
 * Simulates the Dock process: its launch, exit and automatic relaunch, its getters and setters,
 * and the preferences it reads and writes. Each setter records the call, takes effect only while
 * the Dock runs, writes the matching key into the Dock's preference domain and fires the change
 * observer. Exit requests are recorded, may be refused, and end the process at once or after a
 * delay. An exit schedules a relaunch unless the process is held down, and each launch rereads the
 * preferences and takes the next process id.
 */
#include "platform/sim/dock_process.h"

#include "platform/tile_size.h"

#include <algorithm>
#include <cmath>

namespace plenthorn::sim {

namespace {

constexpr std::int32_t orientationBottom = 2;
constexpr std::int32_t orientationLeft = 3;
constexpr std::int32_t orientationRight = 4;

// The Dock's own reading of its size in points: 16…128, 48 when unset or unreadable.
float fractionFromPoints(const std::optional<PrefValue>& stored) {
    // Unset, non-numeric or non-finite sizes read as 48 points; a size tileFraction cannot map
    // gives fraction 0.
    std::optional<double> points = stored ? stored->number() : std::nullopt;
    if (!points || !std::isfinite(*points))
        points = 48.0;
    return static_cast<float>(tileFraction(*points).value_or(0.0));
}

// Only left and right are recognised; anything else, an absent key included, is bottom.
std::int32_t orientationFromName(const std::optional<PrefValue>& stored) {
    const QString* name = stored ? stored->string() : nullptr;
    if (name && *name == QLatin1String("left"))
        return orientationLeft;
    if (name && *name == QLatin1String("right"))
        return orientationRight;
    return orientationBottom;
}

QString orientationName(std::int32_t code) {
    if (code == orientationLeft)
        return QStringLiteral("left");
    if (code == orientationRight)
        return QStringLiteral("right");
    return QStringLiteral("bottom");
}

} // namespace

DockProcess::DockProcess(Executor& clock, PreferenceStore& store, RunningApps& apps, Parameters parameters)
    : m_clock(clock), m_store(store), m_apps(apps), m_parameters(parameters),
      m_nextPid(parameters.firstProcessId) {
    // The Dock runs from construction, with process id firstProcessId.
    launch();
}

DockProcess::~DockProcess() {
    cancelTimers();
}

void DockProcess::record(const char* function, std::vector<double> arguments) {
    m_calls.add({QString::fromLatin1(function), std::move(arguments)});
}

void DockProcess::getOrientationAndPinning(std::int32_t* orientation, std::int32_t* pinning) {
    // Every call is recorded, even one that changes nothing.
    record("CoreDockGetOrientationAndPinning", {});
    if (orientation)
        *orientation = this->orientation();
    // Pinning reads 2 while running and 0 while down; null pointers are skipped.
    if (pinning)
        *pinning = isRunning() ? 2 : 0;
}

void DockProcess::setOrientationAndPinning(std::int32_t orientation, std::int32_t pinning) {
    record("CoreDockSetOrientationAndPinning", {double(orientation), double(pinning)});
    const bool known =
        orientation == orientationBottom || orientation == orientationLeft || orientation == orientationRight;
    // Unknown orientation codes and calls while down are ignored; the pinning argument is never
    // stored.
    if (!isRunning() || !known)
        return;
    m_orientation = orientation;
    m_store.write(dockDomain, QStringLiteral("orientation"), PrefValue(orientationName(orientation)));
    changed();
}

float DockProcess::getTileSize() {
    record("CoreDockGetTileSize", {});
    return tileSize();
}

void DockProcess::setTileSize(float fraction) {
    record("CoreDockSetTileSize", {double(fraction)});
    if (!isRunning() || !std::isfinite(fraction))
        return;
    // The fraction is kept between 0 and 1 and stored in points, the unit the preferences use.
    m_tileSize = std::clamp(fraction, 0.0f, 1.0f);
    m_store.write(dockDomain, QStringLiteral("tilesize"),
                  PrefValue(tilePoints(m_tileSize).value_or(smallestTilePoints)));
    changed();
}

bool DockProcess::getAutoHideEnabled() {
    record("CoreDockGetAutoHideEnabled", {});
    return autohide();
}

void DockProcess::setAutoHideEnabled(bool on) {
    record("CoreDockSetAutoHideEnabled", {on ? 1.0 : 0.0});
    if (!isRunning())
        return;
    m_autohide = on;
    m_store.write(dockDomain, QStringLiteral("autohide"), PrefValue(on));
    changed();
}

bool DockProcess::terminate() {
    return requestExit(false);
}

bool DockProcess::forceTerminate() {
    return requestExit(true);
}

bool DockProcess::requestExit(bool force) {
    // Recorded with a snapshot of the Dock's preferences before refusal is checked, so refused
    // requests appear too.
    m_terminations.add({force, m_store.values(dockDomain)});
    if (!isRunning() || (force ? m_refusesForceTerminate : m_refusesTerminate))
        return false;
    const Duration delay = force ? m_parameters.forceTerminateExitDelay : m_parameters.terminateExitDelay;
    // A zero or negative delay exits before returning.
    if (delay <= Duration::zero()) {
        exit();
        return true;
    }
    // An exit already scheduled is kept, so repeated requests do not push it back.
    if (!m_exitTimer)
        m_exitTimer = m_clock.scheduleAfter(delay, [this] {
            m_exitTimer.reset();
            exit();
        });
    return true;
}

void DockProcess::exit() {
    if (!isRunning())
        return;
    // Cancelled when exit runs directly, ahead of its timer.
    if (m_exitTimer)
        m_clock.cancelTimer(*std::exchange(m_exitTimer, std::nullopt));
    const ProcessId pid = *std::exchange(m_pid, std::nullopt);
    // With m_staysDown set, no relaunch is scheduled.
    if (!m_staysDown)
        m_launchTimer = m_clock.scheduleAfter(m_parameters.relaunchDelay, [this] {
            m_launchTimer.reset();
            launch();
        });
    // Removed from the running apps before observers hear of the exit.
    m_apps.remove(pid);
    changed();
}

void DockProcess::launch() {
    if (isRunning())
        return;
    // An early launch cancels the scheduled relaunch.
    if (m_launchTimer)
        m_clock.cancelTimer(*std::exchange(m_launchTimer, std::nullopt));
    // Preferences are read before the new pid is set, so observers see the stored settings along
    // with the new process.
    readPreferences();
    m_pid = m_nextPid++;
    m_apps.add({*m_pid, dockBundleIdentifier}, *this);
    changed();
}

void DockProcess::readPreferences() {
    const PreferenceStore::Values dock = m_store.values(dockDomain);
    auto stored = [&](const char* key) -> std::optional<PrefValue> {
        auto found = dock.find(QString::fromLatin1(key));
        return found == dock.end() ? std::nullopt : std::optional<PrefValue>(found->second);
    };
    m_orientation = orientationFromName(stored("orientation"));
    m_tileSize = fractionFromPoints(stored("tilesize"));
    const std::optional<PrefValue> autohide = stored("autohide");
    const std::optional<double> hides = autohide ? autohide->number() : std::nullopt;
    // Auto-hide is read as a number: any non-zero value turns it on, and an absent key leaves it
    // off.
    m_autohide = hides && *hides != 0.0;
    const std::optional<PrefValue> spans = m_store.value(spacesDomain, QStringLiteral("spans-displays"));
    const std::optional<double> shared = spans ? spans->number() : std::nullopt;
    // Displays have separate spaces unless spans-displays holds a non-zero number.
    m_separateSpaces = !shared || *shared == 0.0;
}

void DockProcess::setDisplaysHaveSeparateSpaces(bool separate) {
    // Stored inverted, as spans-displays.
    m_store.write(spacesDomain, QStringLiteral("spans-displays"), PrefValue(!separate));
    m_separateSpaces = separate;
    changed();
}

void DockProcess::changed() {
    if (m_changed)
        m_changed();
}

void DockProcess::cancelTimers() {
    if (m_exitTimer)
        m_clock.cancelTimer(*std::exchange(m_exitTimer, std::nullopt));
    if (m_launchTimer)
        m_clock.cancelTimer(*std::exchange(m_launchTimer, std::nullopt));
}

} // namespace plenthorn::sim
