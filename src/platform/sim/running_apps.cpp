/*
 * Keeps the running-application list as entries that pair each app with a non-owned process
 * pointer, under one mutex. launch makes an OrdinaryProcess owned by m_launched and adds it;
 * terminating that process removes its entry by pid. Each add, and each remove that finds its pid,
 * calls the observers with no lock held.
 */
#include "platform/sim/running_apps.h"

#include <algorithm>

namespace plenthorn::sim {

class RunningApps::OrdinaryProcess final : public SimulatedProcess {
public:
    OrdinaryProcess(RunningApps& apps, ProcessId pid) : m_apps(apps), m_pid(pid) {}
    // An ordinary process quits at once, whether it is asked politely or forced.
    bool terminate() override { return forceTerminate(); }
    bool forceTerminate() override {
        m_apps.remove(m_pid);
        return true;
    }

private:
    RunningApps& m_apps;
    ProcessId m_pid;
};

RunningApps::RunningApps() : m_observers(std::make_shared<Observers>()) {}

RunningApps::~RunningApps() = default;

std::vector<RunningApplication> RunningApps::allRunningApplications() {
    std::lock_guard lock(m_mutex);
    std::vector<RunningApplication> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.push_back(e.app);
    return out;
}

ProcessId RunningApps::launch(const QString& bundleIdentifier, const QString& bundlePath,
                              ActivationPolicy policy) {
    SimulatedProcess* process = nullptr;
    RunningApplication app;
    {
        std::lock_guard lock(m_mutex);
        // Pids count up from 5000 and are never reused.
        app = {m_nextPid++, bundleIdentifier, policy, QUrl::fromLocalFile(bundlePath)};
        m_launched.push_back(std::make_unique<OrdinaryProcess>(*this, app.processIdentifier));
        process = m_launched.back().get();
    }
    // add takes the lock itself, so the entry is added and observers are notified after the launch
    // lock is released.
    add(app, *process);
    return app.processIdentifier;
}

std::vector<RunningApplication> RunningApps::runningApplications(const QString& bundleIdentifier) {
    std::lock_guard lock(m_mutex);
    std::vector<RunningApplication> out;
    for (const Entry& e : m_entries)
        if (e.app.bundleIdentifier == bundleIdentifier)
            out.push_back(e.app);
    return out;
}

SimulatedProcess* RunningApps::processOf(const RunningApplication& app) const {
    std::lock_guard lock(m_mutex);
    // The match is on the full value, so an app whose recorded fields differ from the entry is not
    // found.
    auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.app == app; });
    return found == m_entries.end() ? nullptr : found->process;
}

bool RunningApps::terminate(const RunningApplication& app) {
    SimulatedProcess* process = processOf(app);
    // A process that is not in the list yields false, and nothing is asked.
    return process != nullptr && process->terminate();
}

bool RunningApps::forceTerminate(const RunningApplication& app) {
    SimulatedProcess* process = processOf(app);
    return process != nullptr && process->forceTerminate();
}

RunningApplications::Subscription RunningApps::observeChanges(std::function<void()> observer) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(m_observers->mutex);
        id = m_observers->nextId++;
        m_observers->list.emplace(id, std::make_shared<std::function<void()>>(std::move(observer)));
    }
    // The removal lambda holds only a weak pointer, so unsubscribing after the list is destroyed
    // does nothing.
    std::weak_ptr<Observers> weak = m_observers;
    return Subscription(weak, [weak, id] {
        if (auto observers = weak.lock()) {
            std::lock_guard lock(observers->mutex);
            observers->list.erase(id);
        }
    });
}

void RunningApps::add(const RunningApplication& app, SimulatedProcess& process) {
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({app, &process});
    }
    notify();
}

void RunningApps::remove(ProcessId pid) {
    {
        std::lock_guard lock(m_mutex);
        auto gone = std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.app.processIdentifier == pid; });
        // Removing an unknown or already removed pid returns without notifying.
        if (gone == m_entries.end())
            return;
        m_entries.erase(gone, m_entries.end());
    }
    notify();
}

void RunningApps::notify() {
    // Observers are copied as shared pointers, so each can unsubscribe or change the list while it
    // is being called, without deadlock.
    std::vector<std::shared_ptr<std::function<void()>>> observers;
    {
        std::lock_guard lock(m_observers->mutex);
        for (const auto& [id, observer] : m_observers->list)
            observers.push_back(observer);
    }
    for (const auto& observer : observers)
        (*observer)();
}

} // namespace plenthorn::sim
