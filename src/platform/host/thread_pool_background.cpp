#include "platform/host/thread_pool_background.h"

namespace plenthorn::host {

ThreadPoolBackground::ThreadPoolBackground(int maxThreads) {
    m_pool.setMaxThreadCount(maxThreads);
}

ThreadPoolBackground::~ThreadPoolBackground() {
    m_pool.waitForDone();
}

void ThreadPoolBackground::run(Work work) {
    m_pool.start(std::move(work), QThread::LowPriority);
}

} // namespace plenthorn::host
