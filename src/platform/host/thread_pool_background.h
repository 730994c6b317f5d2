#pragma once
// Background work on a small pool of threads; waits for running work when destroyed.
#include "platform/background_executor.h"

#include <QThreadPool>

namespace plenthorn::host {

class ThreadPoolBackground final : public BackgroundExecutor {
public:
    explicit ThreadPoolBackground(int maxThreads = 2);
    ~ThreadPoolBackground() override;
    void run(Work work) override;

private:
    QThreadPool m_pool;
};

} // namespace plenthorn::host
