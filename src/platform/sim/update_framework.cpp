/*
 * Implements the simulated updater's flags and settings, and the framework that drives a
 * controller's delegates. The framework owns one SimulatedUpdater. Each created controller becomes
 * the live one, and every scripted event or user-asked check reaches only the live controller's
 * delegates, or nobody. A user check lowers canCheckForUpdates and waits checkDuration on the
 * executor. It then reports the published update or its absence, ends the cycle and raises the
 * flag again.
 */
#include "platform/sim/update_framework.h"

namespace plenthorn::sim {

// The observer runs once right away, under the lock, so it sees the present value before any
// change. Ids only grow, so stopping one observation never removes a later one.
UpdateObservation SimulatedUpdater::observeCanCheckForUpdates(std::function<void()> changed) {
    std::lock_guard lock(m_observersMutex);
    const auto id = m_nextObserver++;
    changed();
    m_observers.emplace(id, std::move(changed));
    // Stopping takes the same lock, so it waits for a notification in progress on another thread.
    return UpdateObservation([this, id] {
        std::lock_guard stopLock(m_observersMutex);
        m_observers.erase(id);
    });
}

void SimulatedUpdater::setCanCheckForUpdates(bool can) {
    std::lock_guard lock(m_observersMutex);
    // exchange stores the new value and returns the old one, so setting the same value twice
    // notifies nobody.
    if (m_canCheck.exchange(can) == can)
        return;
    for (auto& [id, observer] : m_observers)
        observer();
}

bool SimulatedUpdater::setting(const QString& key, bool unset) const {
    // The user defaults answer only after keepSettingsIn and when value(key) tests true. Otherwise
    // the in-memory value answers, which starts as true for checks and false for downloads.
    return m_defaults && m_defaults->value(key) ? m_defaults->boolValue(key) : unset;
}

void SimulatedUpdater::store(const QString& key, bool on, bool& inMemory) {
    inMemory = on;
    if (m_defaults)
        m_defaults->setValue(key, on);
}

bool SimulatedUpdater::automaticallyChecksForUpdates() const {
    return setting(automaticChecksKey, m_automaticallyChecks);
}

void SimulatedUpdater::setAutomaticallyChecksForUpdates(bool on) {
    store(automaticChecksKey, on, m_automaticallyChecks);
}

bool SimulatedUpdater::automaticallyDownloadsUpdates() const {
    return setting(automaticDownloadsKey, m_automaticallyDownloads);
}

void SimulatedUpdater::setAutomaticallyDownloadsUpdates(bool on) {
    store(automaticDownloadsKey, on, m_automaticallyDownloads);
}

int SimulatedUpdater::observerCount() const {
    std::lock_guard lock(m_observersMutex);
    return static_cast<int>(m_observers.size());
}

class UpdateFramework::Controller final : public UpdaterController {
public:
    Controller(UpdateFramework& framework, UpdaterDelegate* updates, UpdateInterfaceDelegate* ui)
        : updaterDelegate(updates), interfaceDelegate(ui), m_framework(framework) {}
    ~Controller() override {
        // Only the live controller clears the pointer. Dropping an older controller that a newer
        // one replaced leaves the newer one live.
        if (m_framework.m_live == this)
            m_framework.m_live = nullptr;
    }
    FrameworkUpdater& updater() override { return m_framework.m_updater; }
    void checkForUpdates() override { m_framework.checkAskedByUser(); }

    UpdaterDelegate* const updaterDelegate;
    UpdateInterfaceDelegate* const interfaceDelegate;

private:
    UpdateFramework& m_framework;
};

UpdateFramework::UpdateFramework(Executor& clock, Parameters parameters)
    : m_clock(clock), m_parameters(std::move(parameters)) {}

// A pending check's callback captures this, so it must not fire after destruction.
UpdateFramework::~UpdateFramework() {
    if (m_checkTimer)
        m_clock.cancelTimer(*m_checkTimer);
}

std::unique_ptr<UpdaterController>
UpdateFramework::createStandardController(bool startUpdater, UpdaterDelegate* updaterDelegate,
                                          UpdateInterfaceDelegate* interfaceDelegate) {
    auto controller = std::make_unique<Controller>(*this, updaterDelegate, interfaceDelegate);
    // The newest controller replaces any earlier one as the target of every event, even while the
    // earlier one still exists.
    m_live = controller.get();
    ++m_controllersCreated;
    // Only the first start raises the flag. Later starts, and controllers created with
    // startUpdater false, leave it as it is.
    if (startUpdater && !m_started) {
        m_started = true;
        m_updater.setCanCheckForUpdates(true);
    }
    return controller;
}

UpdaterDelegate* UpdateFramework::updaterDelegate() const {
    return m_live ? m_live->updaterDelegate : nullptr;
}

UpdateInterfaceDelegate* UpdateFramework::interfaceDelegate() const {
    return m_live ? m_live->interfaceDelegate : nullptr;
}

void UpdateFramework::findUpdate(const UpdateItem& item) {
    if (auto* delegate = updaterDelegate())
        delegate->updateFound(item);
}

void UpdateFramework::reportNoUpdate(const UpdateError& error) {
    if (auto* delegate = updaterDelegate())
        delegate->noUpdateFound(error);
}

std::optional<bool> UpdateFramework::scheduleInstallOnQuit(const UpdateItem& item) {
    auto* delegate = updaterDelegate();
    if (!delegate)
        return std::nullopt;
    // The callback holds the counter by shared pointer, so a delegate may still call it after the
    // framework is gone.
    return delegate->willInstallUpdateOnQuit(item, [count = m_immediateInstalls] { ++*count; });
}

void UpdateFramework::reportUserChoice(UpdateChoice choice, const UpdateItem& item,
                                       const UpdateState& state) {
    if (auto* delegate = updaterDelegate())
        delegate->userMadeChoice(choice, item, state);
}

void UpdateFramework::finishUpdateCycle(UpdateCheck kind, const std::optional<UpdateError>& error) {
    if (auto* delegate = updaterDelegate())
        delegate->updateCycleFinished(kind, error);
}

std::optional<bool> UpdateFramework::askSupportsGentleReminders() {
    auto* delegate = interfaceDelegate();
    if (!delegate)
        return std::nullopt;
    return delegate->supportsGentleScheduledUpdateReminders();
}

std::optional<bool> UpdateFramework::askShouldShowScheduledUpdate(const UpdateItem& item,
                                                                  bool immediateFocus) {
    auto* delegate = interfaceDelegate();
    if (!delegate)
        return std::nullopt;
    return delegate->shouldStandardInterfaceShowScheduledUpdate(item, immediateFocus);
}

void UpdateFramework::announceShowingUpdate(bool handlesShowing, const UpdateItem& item,
                                            const UpdateState& state) {
    if (auto* delegate = interfaceDelegate())
        delegate->standardInterfaceWillShowUpdate(handlesShowing, item, state);
}

// A check runs only on a started updater with no other check in progress; the flag is down meanwhile.
void UpdateFramework::checkAskedByUser() {
    // Counted even when the check is refused.
    ++m_checkActions;
    if (!m_started || !m_updater.canCheckForUpdates())
        return;
    // Lowering the flag tells observers, and makes a second request before the timer fires return
    // at once.
    m_updater.setCanCheckForUpdates(false);
    m_checkTimer = m_clock.scheduleAfter(m_parameters.checkDuration, [this] {
        // Forgotten before finishing, so the destructor does not cancel a timer that already ran.
        m_checkTimer.reset();
        finishUserCheck();
    });
}

void UpdateFramework::finishUserCheck() {
    m_updater.setLastUpdateCheckDate(wallNow());
    std::optional<UpdateError> error;
    // With a published update, the delegate hears updateFound and then the interface announcement.
    // Without one, it hears noUpdateFound, and the same error ends the cycle.
    if (m_published) {
        const UpdateItem item = *m_published;
        findUpdate(item);
        announceShowingUpdate(true, item, UpdateState{true});
    } else {
        error = UpdateError{QStringLiteral("No update is available.")};
        reportNoUpdate(*error);
    }
    finishUpdateCycle(UpdateCheck::updates, error);
    // Raised last, so observers see checks as possible again only after every delegate call.
    m_updater.setCanCheckForUpdates(true);
}

QDateTime UpdateFramework::wallNow() const {
    return m_parameters.wallClock ? m_parameters.wallClock() : QDateTime::currentDateTimeUtc();
}

} // namespace plenthorn::sim
