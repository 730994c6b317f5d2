#pragma once
// The simulated self-update framework. Its world is the update its feed publishes (if any) and the
// updater's flags and settings, kept in memory. Tests script the framework's events, which reach
// the live controller's delegates at once; a user-asked check runs a cycle on the virtual clock.
#include "platform/executor.h"
#include "platform/update_framework.h"
#include "platform/user_defaults.h"

#include <atomic>
#include <map>
#include <mutex>

namespace plenthorn::sim {

// Observations must not outlive it.
class SimulatedUpdater final : public FrameworkUpdater {
public:
    bool canCheckForUpdates() const override { return m_canCheck.load(); }
    UpdateObservation observeCanCheckForUpdates(std::function<void()> changed) override;
    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool on) override;
    bool automaticallyDownloadsUpdates() const override;
    void setAutomaticallyDownloadsUpdates(bool on) override;

    // Keeps the automatic settings in the application's user defaults from now on, under keys of its
    // own, as the framework does on a real system; until then they live in memory. `defaults` must
    // outlive it.
    void keepSettingsIn(UserDefaults& defaults) { m_defaults = &defaults; }
    static inline const QString automaticChecksKey = QStringLiteral("AutomaticallyChecksForUpdates");
    static inline const QString automaticDownloadsKey = QStringLiteral("AutomaticallyDownloadsUpdates");
    bool allowsAutomaticUpdates() const override { return m_allowsAutomaticUpdates; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return m_lastCheck; }

    // Any thread: observers are told on the calling thread when the value changes.
    void setCanCheckForUpdates(bool can);
    void setAllowsAutomaticUpdates(bool allows) { m_allowsAutomaticUpdates = allows; }
    void setLastUpdateCheckDate(std::optional<QDateTime> date) { m_lastCheck = std::move(date); }
    int observerCount() const;

private:
    bool setting(const QString& key, bool unset) const;
    void store(const QString& key, bool on, bool& inMemory);

    UserDefaults* m_defaults = nullptr;
    std::atomic<bool> m_canCheck{false};
    bool m_automaticallyChecks = true;
    bool m_automaticallyDownloads = false;
    bool m_allowsAutomaticUpdates = true;
    std::optional<QDateTime> m_lastCheck;
    // Held while observers run, so that stopping an observation waits for a call in progress.
    mutable std::mutex m_observersMutex;
    std::uint64_t m_nextObserver = 1;
    std::map<std::uint64_t, std::function<void()>> m_observers;
};

class UpdateFramework final : public plenthorn::UpdateFramework {
public:
    struct Parameters {
        // How long a user-asked check takes.
        Duration checkDuration = std::chrono::seconds(2);
        // The date recorded as the last check; the host's current time when unset.
        std::function<QDateTime()> wallClock;
    };

    explicit UpdateFramework(Executor& clock) : UpdateFramework(clock, Parameters{}) {}
    UpdateFramework(Executor& clock, Parameters parameters);
    UpdateFramework(const UpdateFramework&) = delete;
    UpdateFramework& operator=(const UpdateFramework&) = delete;
    ~UpdateFramework() override;

    std::unique_ptr<UpdaterController>
    createStandardController(bool startUpdater, UpdaterDelegate* updaterDelegate,
                             UpdateInterfaceDelegate* interfaceDelegate) override;

    SimulatedUpdater& updater() { return m_updater; }
    void setPublishedUpdate(std::optional<UpdateItem> item) { m_published = std::move(item); }

    int controllersCreated() const { return m_controllersCreated; }
    bool hasController() const { return m_live != nullptr; }
    bool isUpdaterStarted() const { return m_started; }
    int checkActions() const { return m_checkActions; }
    int immediateInstallRequests() const { return *m_immediateInstalls; }

    // Scripted events for the live controller's delegates; they do nothing (and answer none) without one.
    void findUpdate(const UpdateItem& item);
    void reportNoUpdate(const UpdateError& error);
    std::optional<bool> scheduleInstallOnQuit(const UpdateItem& item);
    void reportUserChoice(UpdateChoice choice, const UpdateItem& item, const UpdateState& state);
    void finishUpdateCycle(UpdateCheck kind, const std::optional<UpdateError>& error = std::nullopt);
    std::optional<bool> askSupportsGentleReminders();
    std::optional<bool> askShouldShowScheduledUpdate(const UpdateItem& item, bool immediateFocus);
    void announceShowingUpdate(bool handlesShowing, const UpdateItem& item, const UpdateState& state);

private:
    class Controller;
    UpdaterDelegate* updaterDelegate() const;
    UpdateInterfaceDelegate* interfaceDelegate() const;
    void checkAskedByUser();
    void finishUserCheck();
    QDateTime wallNow() const;

    Executor& m_clock;
    Parameters m_parameters;
    SimulatedUpdater m_updater;
    std::optional<UpdateItem> m_published;
    Controller* m_live = nullptr;
    int m_controllersCreated = 0;
    bool m_started = false;
    int m_checkActions = 0;
    std::shared_ptr<int> m_immediateInstalls = std::make_shared<int>(0);
    std::optional<Executor::TimerId> m_checkTimer;
};

} // namespace plenthorn::sim
