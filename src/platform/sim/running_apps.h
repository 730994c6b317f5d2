#pragma once
// The simulated session's running applications. Each entry is backed by a simulated process that
// decides whether it quits. Observers are called synchronously, on the thread that changed the
// list, after the change and with no lock held. Thread-safe.
#include "platform/running_applications.h"

#include <map>
#include <memory>
#include <mutex>

namespace plenthorn::sim {

// The process side of a running application.
class SimulatedProcess {
public:
    virtual ~SimulatedProcess() = default;
    virtual bool terminate() = 0;
    virtual bool forceTerminate() = 0;
};

class RunningApps final : public RunningApplications {
public:
    RunningApps();
    ~RunningApps() override;

    std::vector<RunningApplication> allRunningApplications() override;
    std::vector<RunningApplication> runningApplications(const QString& bundleIdentifier) override;
    bool terminate(const RunningApplication& app) override;
    bool forceTerminate(const RunningApplication& app) override;
    [[nodiscard]] Subscription observeChanges(std::function<void()> observer) override;

    // Control: a process appears in or leaves the list; observers hear of it.
    void add(const RunningApplication& app, SimulatedProcess& process);
    void remove(ProcessId pid);
    // An ordinary application that quits when asked; its process id is returned.
    ProcessId launch(const QString& bundleIdentifier, const QString& bundlePath,
                     ActivationPolicy policy = ActivationPolicy::regular);

private:
    struct Entry {
        RunningApplication app;
        SimulatedProcess* process;
    };
    struct Observers {
        std::mutex mutex;
        std::uint64_t nextId = 1;
        std::map<std::uint64_t, std::shared_ptr<std::function<void()>>> list;
    };
    SimulatedProcess* processOf(const RunningApplication& app) const;
    void notify();

    class OrdinaryProcess;

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<SimulatedProcess>> m_launched; // kept until the list goes
    ProcessId m_nextPid = 5000;
    std::shared_ptr<Observers> m_observers;
};

} // namespace plenthorn::sim
