#pragma once
// The self-update framework that the application only calls: it finds, downloads and installs new
// versions of the application and shows its own update windows. The program creates one standard
// controller, which owns and runs the framework's updater and reports to two delegates on the main
// thread. Everything here is main thread only unless a function says otherwise.
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace plenthorn {

// An update the framework offers: the version the user sees, and the machine-readable version
// (the update's build number).
struct UpdateItem {
    QString displayVersion;
    QString version;
    friend bool operator==(const UpdateItem&, const UpdateItem&) = default;
};

struct UpdateError {
    QString description;
};

// What the user chose in the framework's update window; the values are the framework's.
enum class UpdateChoice : int { skip = 0, install = 1, dismiss = 2 };

// Whether the user asked for the check that found the update.
struct UpdateState {
    bool userInitiated = false;
};

// The kind of check an update cycle ran.
enum class UpdateCheck { updates, updatesInBackground, updateInformation };

// Told about the results of the updater's checks and installations.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    virtual void updateFound(const UpdateItem& item) = 0;
    virtual void noUpdateFound(const UpdateError& error) = 0;
    // The update is downloaded and will be installed when the application quits. Answer true to take
    // the installation over (and call `installNow` later); false leaves it to the framework.
    virtual bool willInstallUpdateOnQuit(const UpdateItem& item, std::function<void()> installNow) = 0;
    // `choice` may hold a value this program does not name.
    virtual void userMadeChoice(UpdateChoice choice, const UpdateItem& item, const UpdateState& state) = 0;
    virtual void updateCycleFinished(UpdateCheck kind, const std::optional<UpdateError>& error) = 0;
};

// Asked by the framework's standard user interface how to present updates.
class UpdateInterfaceDelegate {
public:
    virtual ~UpdateInterfaceDelegate() = default;
    virtual bool supportsGentleScheduledUpdateReminders() = 0;
    // Whether the standard interface shows an update found by a scheduled check itself.
    virtual bool shouldStandardInterfaceShowScheduledUpdate(const UpdateItem& item, bool immediateFocus) = 0;
    virtual void standardInterfaceWillShowUpdate(bool handlesShowing, const UpdateItem& item,
                                                 const UpdateState& state) = 0;
};

// Keeps an observation alive; destroying it stops the observer, and once the destructor returns no
// call of the observer is in progress.
class UpdateObservation {
public:
    UpdateObservation() = default;
    explicit UpdateObservation(std::function<void()> stop) : m_stop(std::move(stop)) {}
    UpdateObservation(UpdateObservation&& other) noexcept : m_stop(std::exchange(other.m_stop, nullptr)) {}
    UpdateObservation& operator=(UpdateObservation&& other) noexcept {
        if (this != &other) {
            reset();
            m_stop = std::exchange(other.m_stop, nullptr);
        }
        return *this;
    }
    ~UpdateObservation() { reset(); }
    void reset() {
        if (auto stop = std::exchange(m_stop, nullptr))
            stop();
    }

private:
    std::function<void()> m_stop;
};

// The framework's updater: its flags and its own settings, which it keeps itself.
class FrameworkUpdater {
public:
    virtual ~FrameworkUpdater() = default;

    // Whether a check can start now. Readable from any thread.
    virtual bool canCheckForUpdates() const = 0;
    // Calls `changed` at once with nothing changed yet, then after every change of the flag, on
    // whatever thread changed it; the observer reads the flag itself.
    [[nodiscard]] virtual UpdateObservation observeCanCheckForUpdates(std::function<void()> changed) = 0;

    // A value written is the value read back later.
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool on) = 0;
    virtual bool allowsAutomaticUpdates() const = 0;
    // None before the first check.
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;
};

// The standard controller: owns the updater, starts it, runs its scheduled checks and calls the
// delegates (which must outlive it).
class UpdaterController {
public:
    virtual ~UpdaterController() = default;
    virtual FrameworkUpdater& updater() = 0;
    // A check the user asked for; the framework presents the result in its own windows.
    virtual void checkForUpdates() = 0;
};

class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;
    virtual std::unique_ptr<UpdaterController>
    createStandardController(bool startUpdater, UpdaterDelegate* updaterDelegate,
                             UpdateInterfaceDelegate* interfaceDelegate) = 0;
};

} // namespace plenthorn
