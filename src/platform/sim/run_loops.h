#pragma once
// Simulated run loops: one per thread, made by current() and ended with its thread. Other threads
// hand work to a loop as jobs that run on the loop's thread while it runs; a loop whose thread has
// ended abandons its jobs, so nobody waits on it forever.
#include "platform/named_thread.h"
#include "platform/run_loop.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace plenthorn::sim {

class ThreadRunLoop;

// Work for a loop's thread: performed there, or abandoned when the thread ends first.
class RunLoopJob {
public:
    virtual ~RunLoopJob() = default;
    virtual void perform() = 0;
    virtual void abandon() = 0;
};

// A source that a simulated loop can service.
class LoopSource : public plenthorn::RunLoopSource {
public:
    virtual bool isValid() const = 0;
    // Told the loop that services it; the first loop keeps it.
    virtual void attach(const std::shared_ptr<ThreadRunLoop>& loop) = 0;
};

class ThreadRunLoop final : public plenthorn::RunLoop, public std::enable_shared_from_this<ThreadRunLoop> {
public:
    // Who runs the loop: fixed when the loop is made, on its own thread.
    struct Identity {
        std::uint64_t serial = 0; // unique per loop, so per thread, for the process's life
        QString threadName;
        ThreadPriority priority = ThreadPriority::utility;
    };

    explicit ThreadRunLoop(Identity identity) : m_identity(std::move(identity)) {}

    // The calling thread's loop, made on first use.
    static std::shared_ptr<ThreadRunLoop> current();
    const Identity& identity() const { return m_identity; }
    bool isCurrent() const;

    void add(const std::shared_ptr<LoopSource>& source);
    // False once the loop's thread has ended; the job is then not kept.
    bool post(std::shared_ptr<RunLoopJob> job);
    void stop();
    // Makes a running loop look at its sources again (one was invalidated).
    void wake();
    // Owner thread only.
    void run();
    // The thread is ending: pending and later jobs are abandoned.
    void end();

private:
    const Identity m_identity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::shared_ptr<LoopSource>> m_sources;
    std::deque<std::shared_ptr<RunLoopJob>> m_jobs;
    bool m_stopRequested = false;
    bool m_ended = false;
};

class RunLoops final : public plenthorn::RunLoops {
public:
    RunLoopRef current() override;
    void addSource(const RunLoopRef& loop, const RunLoopSourceRef& source, RunLoopMode mode) override;
    void run() override;
    void stop(const RunLoopRef& loop) override;
};

} // namespace plenthorn::sim
