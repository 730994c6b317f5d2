/*
 * Runs posted work and timers only when a test calls runUntilIdle, advance or advanceUntil. Timers
 * live in a map ordered by due instant and then id, and m_timerDue maps each id back to its
 * instant so cancelTimer can rebuild the key. Work posted from other threads waits in m_remote
 * under its own mutex and joins the queue at each takeRemote. While m_shuttingDown is set, post
 * and scheduleAt drop work and takeRemote discards what it collects.
 */
#include "support/virtual_executor.h"

#include <utility>

namespace plenthorn {

VirtualExecutor::~VirtualExecutor() {
    m_shuttingDown = true;
    discardAll();
}

void VirtualExecutor::discardAll() {
    // Destroying pending work may free suspended tasks whose cleanup posts again: drop until empty.
    const bool wasShuttingDown = std::exchange(m_shuttingDown, true);
    // Loops because postFromAnyThread ignores m_shuttingDown, so work destroyed at the end of a
    // pass can still add remote items.
    while (!m_queue.empty() || !m_timers.empty() || !m_remote.empty()) {
        auto queue = std::move(m_queue);
        auto timers = std::move(m_timers);
        m_queue.clear();
        m_timers.clear();
        m_timerDue.clear();
        takeRemote();
    }
    m_shuttingDown = wasShuttingDown;
}

void VirtualExecutor::post(Work work) {
    if (m_shuttingDown)
        return;
    m_queue.push_back(std::move(work));
}

void VirtualExecutor::postFromAnyThread(Work work) {
    std::lock_guard lock(m_remoteMutex);
    m_remote.push_back(std::move(work));
}

Executor::TimerId VirtualExecutor::scheduleAt(Instant when, Work work) {
    if (m_shuttingDown)
        return 0;
    const TimerId id = m_nextId++;
    // Timers due at the same instant fire in scheduling order, because their ids increase.
    m_timers.emplace(TimerKey{when, id}, std::move(work));
    m_timerDue.emplace(id, when);
    return id;
}

bool VirtualExecutor::cancelTimer(TimerId id) {
    auto due = m_timerDue.find(id);
    if (due == m_timerDue.end())
        return false;
    auto node = m_timers.extract(TimerKey{due->second, id});
    m_timerDue.erase(due);
    return true; // node's work is destroyed here, after the maps are consistent
}

void VirtualExecutor::takeRemote() {
    std::deque<Work> remote;
    {
        std::lock_guard lock(m_remoteMutex);
        remote.swap(m_remote);
    }
    if (m_shuttingDown)
        return;
    for (auto& work : remote)
        m_queue.push_back(std::move(work));
}

int VirtualExecutor::runUntilIdle() {
    int ran = 0;
    for (;;) {
        takeRemote();
        if (m_queue.empty())
            return ran;
        Work work = std::move(m_queue.front());
        m_queue.pop_front();
        work();
        ++ran;
    }
}

bool VirtualExecutor::fireNextTimerDueBy(Instant limit) {
    if (m_timers.empty() || m_timers.begin()->first.first > limit)
        return false;
    auto node = m_timers.extract(m_timers.begin());
    m_timerDue.erase(node.key().second);
    // Time only moves forward. For example, if now is 5 s, a timer due at 3 s fires with now still
    // at 5 s.
    if (node.key().first > m_now)
        m_now = node.key().first;
    node.mapped()();
    return true;
}

// Example: from 0, advance(3 s) with timers at 1 s and 2 s first runs posted work, then fires the
// 1 s timer with now at 1 s and runs its posts. It does the same at 2 s, then sets now to 3 s.
void VirtualExecutor::advance(Duration by) {
    const Instant target = m_now + by;
    runUntilIdle();
    while (fireNextTimerDueBy(target))
        runUntilIdle();
    m_now = target;
    runUntilIdle();
}

bool VirtualExecutor::advanceUntil(const std::function<bool()>& done, Duration limit, Duration step) {
    const Instant end = m_now + limit;
    runUntilIdle();
    while (!done()) {
        if (m_now >= end)
            return false;
        // The step is clamped so time never passes end. With a limit of 2.5 s and a 1 s step, time
        // moves by 1, 1 and 0.5 s before returning false.
        advance(std::min(step, end - m_now));
    }
    return true;
}

} // namespace plenthorn
