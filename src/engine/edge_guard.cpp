#include "engine/edge_guard.h"

#include <semaphore>

namespace plenthorn {

namespace {

const QString threadName = QStringLiteral("app.plenthorn.edge-guard");

// What the tap thread hands back to start: its run loop, published before the signal.
struct Handshake {
    std::binary_semaphore ready{0};
    RunLoopRef runLoop;
};

} // namespace

bool EdgeGuard::startNamedThread(NamedThread& thread, const QString& name, ThreadPriority priority,
                                 std::function<void()> body) {
    return thread.start(name, priority, std::move(body));
}

EdgeGuard::EdgeGuard(EventTaps& taps, RunLoops& runLoops, LogSink& log, StartThread startThread)
    : m_taps(taps), m_runLoops(runLoops), m_log(log, QStringLiteral("EdgeGuard")),
      m_startThread(std::move(startThread)) {}

EdgeGuard::~EdgeGuard() {
    stop();
    // Outside the state lock: a callback still in progress may be waiting for it.
    for (auto& stopped : m_stoppedThreads)
        stopped->thread.join();
}

GuardPlan EdgeGuard::plan() const {
    std::lock_guard lock(m_planLock);
    return m_plan;
}

void EdgeGuard::setPlan(GuardPlan plan) {
    GuardStrips strips(plan);
    std::lock_guard lock(m_planLock);
    std::swap(m_plan, plan);
    std::swap(m_strips, strips);
}

bool EdgeGuard::start() {
    reapFinishedThreads();
    std::lock_guard lock(m_state);
    if (m_tap)
        return true;
    auto tap = m_taps.createTap(TapLocation::session, TapPlacement::headInsert, TapOptions::defaultFilter,
                                eventMask, &EdgeGuard::tapCallback, this);
    if (!tap) {
        m_log.error(QStringLiteral("Could not create event tap"));
        return false;
    }
    m_tap = tap;
    RunLoopRef runLoop;
    auto thread = launchThread(m_taps.createRunLoopSource(tap, 0), runLoop);
    if (!thread) {
        m_taps.invalidateTap(tap);
        m_tap.reset();
        m_log.error(QStringLiteral("Could not start the edge guard thread"));
        return false;
    }
    m_thread = std::move(thread);
    m_runLoop = std::move(runLoop);
    m_taps.enableTap(m_tap, true);
    m_log.info(QStringLiteral("Edge guard started"));
    return true;
}

// Starts the tap thread and waits until it has attached `source` to its run loop and published
// that loop in `runLoop`; none when the thread could not start.
std::unique_ptr<EdgeGuard::TapThread> EdgeGuard::launchThread(const RunLoopSourceRef& source,
                                                              RunLoopRef& runLoop) {
    auto handshake = std::make_shared<Handshake>();
    auto thread = std::make_unique<TapThread>();
    auto body = [&runLoops = m_runLoops, source, handshake, &finished = thread->finished] {
        RunLoopRef loop = runLoops.current();
        runLoops.addSource(loop, source, RunLoopMode::commonModes);
        handshake->runLoop = loop;
        handshake->ready.release(); // no lock taken before this: start holds the state lock
        runLoops.run();
        finished.store(true, std::memory_order_release);
    };
    if (!m_startThread(thread->thread, threadName, ThreadPriority::userInteractive, std::move(body)))
        return nullptr;
    handshake->ready.acquire();
    runLoop = handshake->runLoop;
    return thread;
}

void EdgeGuard::stop() {
    std::unique_ptr<TapThread> thread;
    {
        std::lock_guard lock(m_state);
        if (!m_tap)
            return;
        m_taps.enableTap(m_tap, false);
        m_taps.invalidateTap(m_tap);
        if (m_runLoop)
            m_runLoops.stop(m_runLoop);
        m_tap.reset();
        m_runLoop.reset();
        thread = std::move(m_thread);
        m_log.info(QStringLiteral("Edge guard stopped"));
    }
    if (thread)
        m_stoppedThreads.push_back(std::move(thread));
    reapFinishedThreads();
}

// Joins only threads whose loop has returned, which end without taking any of the guard's locks.
void EdgeGuard::reapFinishedThreads() {
    std::erase_if(m_stoppedThreads, [](const std::unique_ptr<TapThread>& t) {
        if (!t->finished.load(std::memory_order_acquire))
            return false;
        t->thread.join();
        return true;
    });
}

Event* EdgeGuard::tapCallback(EventTapProxy*, EventType type, Event* event, void* userData) {
    if (!userData)
        return event;
    return static_cast<EdgeGuard*>(userData)->handleEvent(type, event);
}

// Tap thread. Allocates nothing, logs nothing, and takes only the plan's lock for ordinary events.
Event* EdgeGuard::handleEvent(EventType type, Event* event) {
    // The two disabled notifications are the two highest type numbers.
    if (static_cast<std::uint32_t>(type) >= static_cast<std::uint32_t>(EventType::tapDisabledByTimeout)) {
        reenableTap();
        return event;
    }
    const Point location = EventTaps::eventLocation(*event);
    std::optional<Point> corrected;
    {
        std::lock_guard lock(m_planLock);
        corrected = m_strips.correctedPoint(location);
    }
    if (corrected)
        EventTaps::setEventLocation(*event, *corrected);
    return event;
}

// The copy keeps the tap alive while it is enabled outside the state lock.
void EdgeGuard::reenableTap() {
    EventTapRef tap;
    {
        std::lock_guard lock(m_state);
        tap = m_tap;
    }
    if (tap)
        m_taps.enableTap(tap, true);
}

bool EdgeGuard::isRunning() const {
    std::lock_guard lock(m_state);
    return m_tap != nullptr;
}

} // namespace plenthorn
