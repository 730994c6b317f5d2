/*
 * Gives each thread one lazily made loop, held in thread-local storage whose destructor ends it
 * when the thread exits. Other threads post jobs, stop or wake the loop under its mutex. run
 * performs jobs on the owner thread until it is stopped or no valid source remains, and waits
 * while the queue is empty. After end, post refuses jobs and the queued ones are abandoned.
 */
#include "platform/sim/run_loops.h"

#include <atomic>

namespace plenthorn::sim {

namespace {

// The counter starts at 1 and is shared by all threads, so serials stay unique.
std::atomic<std::uint64_t> g_nextSerial{1};

// Owns the thread's loop and ends it when the thread exits.
struct ThreadLoopHolder {
    std::shared_ptr<ThreadRunLoop> loop;
    ~ThreadLoopHolder() {
        if (loop)
            loop->end();
    }
};
thread_local ThreadLoopHolder t_holder;

} // namespace

std::shared_ptr<ThreadRunLoop> ThreadRunLoop::current() {
    if (!t_holder.loop)
        t_holder.loop = std::make_shared<ThreadRunLoop>(
            Identity{g_nextSerial.fetch_add(1), NamedThread::currentName(), NamedThread::currentPriority()});
    return t_holder.loop;
}

bool ThreadRunLoop::isCurrent() const {
    return t_holder.loop.get() == this;
}

void ThreadRunLoop::add(const std::shared_ptr<LoopSource>& source) {
    // attach runs without this loop's mutex held.
    source->attach(shared_from_this());
    std::lock_guard lock(m_mutex);
    m_sources.push_back(source);
    m_changed.notify_all();
}

bool ThreadRunLoop::post(std::shared_ptr<RunLoopJob> job) {
    std::lock_guard lock(m_mutex);
    if (m_ended)
        return false;
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
    return true;
}

void ThreadRunLoop::stop() {
    std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    m_changed.notify_all();
}

void ThreadRunLoop::wake() {
    std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

void ThreadRunLoop::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A stop is consumed once; a stop requested while the loop is not running ends the next
        // run at once.
        if (m_stopRequested) {
            m_stopRequested = false;
            return;
        }
        std::erase_if(m_sources, [](const auto& s) { return !s->isValid(); });
        // With no valid source left, run returns even if jobs are still queued.
        if (m_sources.empty())
            return;
        if (m_jobs.empty()) {
            m_changed.wait(lock);
            continue;
        }
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // The lock is released while the job runs, so the job can post to or stop this same loop
        // without deadlock.
        lock.unlock();
        job->perform();
        lock.lock();
    }
}

void ThreadRunLoop::end() {
    std::deque<std::shared_ptr<RunLoopJob>> abandoned;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        abandoned.swap(m_jobs);
        m_sources.clear();
    }
    // Jobs are abandoned outside the lock, after m_ended is set, so no new job can arrive and be
    // missed.
    for (const auto& job : abandoned)
        job->abandon();
}

RunLoopRef RunLoops::current() {
    return ThreadRunLoop::current();
}

void RunLoops::addSource(const RunLoopRef& loop, const RunLoopSourceRef& source, RunLoopMode) {
    // Both modes are serviced by run(): the loop runs in the default mode, which is a common mode.
    auto threadLoop = std::dynamic_pointer_cast<ThreadRunLoop>(loop);
    auto loopSource = std::dynamic_pointer_cast<LoopSource>(source);
    if (threadLoop && loopSource)
        threadLoop->add(loopSource);
}

void RunLoops::run() {
    ThreadRunLoop::current()->run();
}

void RunLoops::stop(const RunLoopRef& loop) {
    if (auto threadLoop = std::dynamic_pointer_cast<ThreadRunLoop>(loop))
        threadLoop->stop();
}

} // namespace plenthorn::sim
