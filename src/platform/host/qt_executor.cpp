/*
 * Runs posted work and timed work on the Qt event loop of the thread that owns m_context. Posted
 * work waits in m_posted under m_postedMutex, with one custom event posted per item; each event
 * runs the oldest item, so work runs in the order it was posted. Timers are single-shot QTimers
 * parented to m_context and tracked by id in m_timers, which decides whether a firing still runs.
 * discardAll and the destructor drop both kinds of work without running any of it.
 */
#include "platform/host/qt_executor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace plenthorn::host {

namespace {
// One event type is registered per process, so m_context can tell posted work from its other
// events.
const auto postedWork = QEvent::Type(QEvent::registerEventType());
} // namespace

QtExecutor::QtExecutor(Clock clock) : m_clock(std::move(clock)) {}

QtExecutor::~QtExecutor() {
    for (auto& [id, timer] : m_timers)
        delete timer;
    discardPosted();
}

Instant QtExecutor::now() const {
    return Instant(std::chrono::duration_cast<Duration>(m_clock().time_since_epoch()));
}

void QtExecutor::post(Work work) {
    // Only this path checks the flag; postFromAnyThread queues work even during a discard.
    if (m_discarding)
        return;
    postFromAnyThread(std::move(work));
}

void QtExecutor::postFromAnyThread(Work work) {
    {
        const std::lock_guard lock(m_postedMutex);
        m_posted.push_back(std::move(work));
    }
    QCoreApplication::postEvent(&m_context, new QEvent(postedWork));
}

bool QtExecutor::Inbox::event(QEvent* event) {
    if (event->type() != postedWork)
        return QObject::event(event);
    m_executor.runOldestPosted();
    return true;
}

// Destroyed outside the lock: what a piece of work owns may post again as it goes.
void QtExecutor::discardPosted() {
    for (;;) {
        std::deque<Work> discarded;
        {
            const std::lock_guard lock(m_postedMutex);
            // The swap empties the queue under the lock; the loop repeats because destroying the
            // swapped-out work may post new work.
            discarded.swap(m_posted);
        }
        if (discarded.empty())
            return;
    }
}

void QtExecutor::runOldestPosted() {
    Work work;
    {
        const std::lock_guard lock(m_postedMutex);
        // Events can outnumber items once discardPosted has emptied the queue, so an event that
        // finds nothing to run is ignored.
        if (m_posted.empty()) // discarded
            return;
        work = std::move(m_posted.front());
        m_posted.pop_front();
    }
    // Runs outside the lock, so the work may post more work.
    work();
}

Executor::TimerId QtExecutor::scheduleAt(Instant when, Work work) {
    // The id advances even while discarding, so each call gets a fresh id.
    const TimerId id = m_nextId++;
    if (m_discarding)
        return id;
    auto* timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &m_context, [this, id, when, work = std::move(work)] {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        QTimer* fired = it->second;
        // A timer may fire before `when` by the injected clock, or at the end of a capped
        // interval; in either case it is armed again for the rest of the wait.
        if (const Instant at = now(); at < when) { // never before its time on our own clock
            fired->start(intervalUntil(when, at));
            return;
        }
        // Removed before the work runs, so cancelTimer on this id from inside the work returns
        // false.
        m_timers.erase(it);
        Work run = work; // the timer and this lambda go away with deleteLater
        fired->deleteLater();
        run();
    });
    timer->start(intervalUntil(when, now()));
    m_timers.emplace(id, timer);
    return id;
}

std::chrono::milliseconds QtExecutor::intervalUntil(Instant when, Instant now) {
    if (when <= now)
        return std::chrono::milliseconds(0);
    // QTimer counts in int milliseconds; a longer wait fires early and is armed again for the rest.
    constexpr std::chrono::milliseconds longest{std::numeric_limits<int>::max()};
    // For example, 1.2 ms ahead gives 2 ms; a wait longer than about 24.8 days is capped at
    // 2147483647 ms.
    return std::min(std::chrono::ceil<std::chrono::milliseconds>(when - now), longest);
}

bool QtExecutor::cancelTimer(TimerId id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    QTimer* timer = it->second;
    m_timers.erase(it);
    timer->stop();
    timer->deleteLater();
    return true;
}

void QtExecutor::discardAll() {
    // Restores the earlier flag, so a nested call leaves discarding on until the outer call ends.
    const bool was = std::exchange(m_discarding, true);
    // The map is moved out first, so destroying a timer's lambda cannot touch the map being
    // walked.
    auto timers = std::exchange(m_timers, {});
    for (auto& [id, timer] : timers)
        delete timer;
    // The queued events go first, before the work they would run.
    QCoreApplication::removePostedEvents(&m_context);
    discardPosted();
    m_discarding = was;
}

} // namespace plenthorn::host
