#pragma once
// The main executor: one thread runs all model and UI work in FIFO order, with timers on the
// continuous clock. Everything but postFromAnyThread is called on the main thread only.
#include "platform/clock.h"

#include <cstdint>
#include <functional>

namespace plenthorn {

class Executor {
public:
    using Work = std::function<void()>;
    using TimerId = std::uint64_t;

    virtual ~Executor() = default;

    virtual Instant now() const = 0;
    // Runs after the current work and after everything posted before it.
    virtual void post(Work work) = 0;
    // Thread-safe form of post.
    virtual void postFromAnyThread(Work work) = 0;
    // Timers due at the same instant fire in the order they were scheduled.
    virtual TimerId scheduleAt(Instant when, Work work) = 0;
    // True when the timer was still pending; its work is destroyed without running.
    virtual bool cancelTimer(TimerId id) = 0;

    TimerId scheduleAfter(Duration delay, Work work) { return scheduleAt(now() + delay, std::move(work)); }
};

} // namespace plenthorn
