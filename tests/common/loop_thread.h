#pragma once
// A named thread that services one run-loop source until its loop stops, for tests of the tap
// path. Waits between threads are bounded, so that a lost wake-up fails a test instead of hanging it.
#include "platform/named_thread.h"
#include "platform/run_loop.h"

#include <chrono>
#include <semaphore>

namespace plenthorn::testing {

inline constexpr std::chrono::seconds boundedWait{20};

class LoopThread {
public:
    // With `holdBeforeRun`, the thread waits for release() between adding the source and running.
    LoopThread(RunLoops& loops, const QString& name, RunLoopSourceRef source, bool holdBeforeRun = false) {
        m_thread.start(name, ThreadPriority::userInteractive, [this, &loops, source, holdBeforeRun] {
            m_loop = loops.current();
            loops.addSource(m_loop, source, RunLoopMode::commonModes);
            m_ready.release();
            if (holdBeforeRun)
                m_go.acquire();
            loops.run();
            m_finished.release();
        });
        m_ready.acquire();
    }
    const RunLoopRef& loop() const { return m_loop; }
    void release() { m_go.release(); }
    // True when the loop's run returned in time.
    bool finishes() { return m_finished.try_acquire_for(boundedWait); }
    void join() { m_thread.join(); }

private:
    RunLoopRef m_loop;
    std::binary_semaphore m_ready{0};
    std::binary_semaphore m_go{0};
    std::binary_semaphore m_finished{0};
    NamedThread m_thread;
};

} // namespace plenthorn::testing
