#pragma once
// The simulated Dock process. Its live state (orientation code, icon size as a fraction,
// auto-hide, the Spaces setting) is what the private Dock functions read and change; their
// changes are also written to "com.apple.dock", as the Dock keeps its own settings. It reads its
// preferences when it launches. Asked to quit, it may refuse; otherwise it leaves the running
// applications after a delay and the system launches it again with a new process id. While it is
// down every getter reads zero and every setter is lost. Main thread only; all delays run on the
// main executor's clock.
#include "platform/displays.h"
#include "platform/executor.h"
#include "platform/sim/preference_store.h"
#include "platform/sim/recent_records.h"
#include "platform/sim/running_apps.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plenthorn::sim {

inline const QString dockBundleIdentifier = QStringLiteral("com.apple.dock");
inline const QString dockDomain = QStringLiteral("com.apple.dock");
inline const QString spacesDomain = QStringLiteral("com.apple.spaces");

// One call of a private Dock function, with its arguments widened to double.
struct CoreDockCall {
    QString function;
    std::vector<double> arguments;
    friend bool operator==(const CoreDockCall&, const CoreDockCall&) = default;
};

// A request to quit, with the Dock's stored preferences at that moment.
struct TerminationRequest {
    bool force = false;
    PreferenceStore::Values storedPreferences;
};

// The Dock's delays on the virtual clock, and its first process id.
struct DockParameters {
    Duration terminateExitDelay = std::chrono::milliseconds(50);
    Duration forceTerminateExitDelay = Duration::zero();
    Duration relaunchDelay = std::chrono::milliseconds(500);
    ProcessId firstProcessId = 401;
};

class DockProcess final : public SimulatedProcess {
public:
    using Parameters = DockParameters;

    // Launches the Dock at once.
    DockProcess(Executor& clock, PreferenceStore& store, RunningApps& apps, Parameters parameters = {});
    ~DockProcess() override;
    DockProcess(const DockProcess&) = delete;
    DockProcess& operator=(const DockProcess&) = delete;

    // The newest calls and quit requests that the records keep.
    static constexpr std::size_t recordedCalls = 1024;
    static constexpr std::size_t recordedTerminations = 64;

    // The private functions: each call is recorded (the newest `recordedCalls`).
    void getOrientationAndPinning(std::int32_t* orientation, std::int32_t* pinning);
    void setOrientationAndPinning(std::int32_t orientation, std::int32_t pinning);
    float getTileSize();
    void setTileSize(float fraction);
    bool getAutoHideEnabled();
    void setAutoHideEnabled(bool on);
    const std::vector<CoreDockCall>& coreDockCalls() const { return m_calls.all(); }
    void clearCoreDockCalls() { m_calls.clear(); }

    // SimulatedProcess: false when refused or down.
    bool terminate() override;
    bool forceTerminate() override;
    // The newest `recordedTerminations` requests.
    const std::vector<TerminationRequest>& terminationRequests() const { return m_terminations.all(); }

    // Live state, as the Dock holds it (zero while down), for tests and the desktop.
    bool isRunning() const { return m_pid.has_value(); }
    std::optional<ProcessId> processId() const { return m_pid; }
    std::int32_t orientation() const { return isRunning() ? m_orientation : 0; }
    float tileSize() const { return isRunning() ? m_tileSize : 0.0f; }
    bool autohide() const { return isRunning() && m_autohide; }
    bool displaysHaveSeparateSpaces() const { return m_separateSpaces; }
    // The display the Dock shows on; placing it is the movement model's business.
    std::optional<DisplayId> displayId() const { return m_displayId; }
    void setDisplayId(std::optional<DisplayId> id) { m_displayId = id; }
    // Called after the live state changed (launch, exit, orientation, size, auto-hide, Spaces); one
    // observer.
    void setChangeObserver(std::function<void()> observer) { m_changed = std::move(observer); }

    // Control.
    Parameters& parameters() { return m_parameters; }
    // The Dock ends now (a crash, or "quit" from outside); the system launches it again.
    void exit();
    // Launches it now when it is down.
    void launch();
    // Changes the Spaces setting as the settings pane does (stored, and live as after logging in
    // again).
    void setDisplaysHaveSeparateSpaces(bool separate);

    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    // Failure injection.
    void setRefusesTerminate(bool refuses);
    void setRefusesForceTerminate(bool refuses);
    // After it next ends, the Dock is not launched again.
    void setStaysDown(bool staysDown);

private:
    bool requestExit(bool force);
    void readPreferences();
    void record(const char* function, std::vector<double> arguments);
    void cancelTimers();
    void changed();

    Executor& m_clock;
    PreferenceStore& m_store;
    RunningApps& m_apps;
    Parameters m_parameters;

    std::optional<ProcessId> m_pid;
    ProcessId m_nextPid;
    std::int32_t m_orientation = 2;
    float m_tileSize = 0.0f;
    bool m_autohide = false;
    bool m_separateSpaces = true;
    std::optional<DisplayId> m_displayId;
    std::function<void()> m_changed;

    std::optional<Executor::TimerId> m_exitTimer;
    std::optional<Executor::TimerId> m_launchTimer;
    bool m_refusesTerminate = false;
    bool m_refusesForceTerminate = false;
    bool m_staysDown = false;
    RecentRecords<CoreDockCall> m_calls{recordedCalls};
    RecentRecords<TerminationRequest> m_terminations{recordedTerminations};
};

} // namespace plenthorn::sim
