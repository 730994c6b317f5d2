#pragma once
// Executor on virtual time for tests: nothing runs until the test drives it, and time moves only
// through advance().
#include "platform/executor.h"

#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

namespace plenthorn {

class VirtualExecutor final : public Executor {
public:
    VirtualExecutor() = default;
    ~VirtualExecutor() override;
    VirtualExecutor(const VirtualExecutor&) = delete;
    VirtualExecutor& operator=(const VirtualExecutor&) = delete;

    Instant now() const override { return m_now; }
    void post(Work work) override;
    void postFromAnyThread(Work work) override;
    TimerId scheduleAt(Instant when, Work work) override;
    bool cancelTimer(TimerId id) override;

    // Runs posted work (not timers) until none is left; returns how many items ran.
    int runUntilIdle();
    // Moves time forward by `by`, firing every timer due on the way at its own instant.
    void advance(Duration by);
    // Advances until `done` holds or `limit` has passed; true when `done` held.
    bool advanceUntil(const std::function<bool()>& done, Duration limit, Duration step = Duration(1000000));
    // Destroys all pending work and timers without running them (suspended tasks are freed), so a
    // test can end them while the objects they refer to still exist.
    void discardAll();
    int pendingTimers() const { return static_cast<int>(m_timers.size()); }

private:
    using TimerKey = std::pair<Instant, TimerId>;
    void takeRemote();
    bool fireNextTimerDueBy(Instant limit);

    Instant m_now{};
    TimerId m_nextId = 1;
    bool m_shuttingDown = false;
    std::deque<Work> m_queue;
    std::map<TimerKey, Work> m_timers;
    std::unordered_map<TimerId, Instant> m_timerDue;
    std::mutex m_remoteMutex;
    std::deque<Work> m_remote;
};

} // namespace plenthorn
