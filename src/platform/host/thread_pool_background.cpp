#include "platform/host/thread_pool_background.h"

namespace plenthorn::host {

ThreadPoolBackground::ThreadPoolBackground(int maxThreads) {
    m_pool.setMaxThreadCount(maxThreads);
}

// The lock after the wait orders all the work did before the queue and what the work used go away.
ThreadPoolBackground::~ThreadPoolBackground() {
    m_pool.waitForDone();
    const std::lock_guard lock(m_mutex);
}

// One pool task per piece of work, each taking the oldest that waits.
void ThreadPoolBackground::run(Work work) {
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(work));
    }
    m_pool.start([this] { runNext(); }, QThread::LowPriority);
}

void ThreadPoolBackground::runNext() {
    Work work;
    {
        const std::lock_guard lock(m_mutex);
        work = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    work();
    work = nullptr;
    const std::lock_guard lock(m_mutex);
}

} // namespace plenthorn::host
