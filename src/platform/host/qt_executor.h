#pragma once
// The main executor on the Qt event loop of the thread that creates it, with precise timers. Its time is
// the system's monotonic clock, the same in every process, so another launch's instants compare with it.
#include "platform/executor.h"

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

class QTimer;

namespace plenthorn::host {

class QtExecutor final : public Executor {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // `clock` is read for now() and at every timer's firing; only tests give another.
    explicit QtExecutor(Clock clock = &std::chrono::steady_clock::now);
    ~QtExecutor() override;

    Instant now() const override;
    void post(Work work) override;
    void postFromAnyThread(Work work) override;
    TimerId scheduleAt(Instant when, Work work) override;
    bool cancelTimer(TimerId id) override;

    // The timer interval that ends no earlier than `when`: rounded up to whole milliseconds, as
    // a timer that ended on a truncated interval would fire up to a millisecond early.
    static std::chrono::milliseconds intervalUntil(Instant when, Instant now);

    // Destroys all pending work and timers without running them (suspended tasks are freed), so
    // the program can end them while the objects they refer to still exist. Main thread.
    void discardAll();

private:
    // Receives one event per piece of work posted. The work waits in a queue of its own under a
    // standard mutex, which ThreadSanitizer sees (Qt's event queue locks are invisible to it), so a
    // race in the work itself is what it reports.
    class Inbox final : public QObject {
    public:
        explicit Inbox(QtExecutor& executor) : m_executor(executor) {}
        bool event(QEvent* event) override;

    private:
        QtExecutor& m_executor;
    };
    void runOldestPosted();
    void discardPosted();

    Inbox m_context{*this};
    std::mutex m_postedMutex;
    std::deque<Work> m_posted;
    Clock m_clock;
    TimerId m_nextId = 1;
    bool m_discarding = false; // work posted by what is being destroyed is dropped too
    std::unordered_map<TimerId, QTimer*> m_timers;
};

} // namespace plenthorn::host
