#pragma once
// Background work on a small pool of threads; waits for running work when destroyed. The work waits
// in a queue of its own under a standard mutex, which ThreadSanitizer sees (Qt's pool hands work over
// under locks it cannot see), so a race in the work itself is what it reports.
#include "platform/background_executor.h"

#include <QThreadPool>

#include <deque>
#include <mutex>

namespace plenthorn::host {

class ThreadPoolBackground final : public BackgroundExecutor {
public:
    explicit ThreadPoolBackground(int maxThreads = 2);
    ~ThreadPoolBackground() override;
    void run(Work work) override;

private:
    void runNext();

    std::mutex m_mutex;
    std::deque<Work> m_waiting;
    QThreadPool m_pool;
};

} // namespace plenthorn::host
