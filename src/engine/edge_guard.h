#pragma once
// Keeps the pointer off the guarded strips of a GuardPlan: an event tap on pointer moves and drags
// in the login session, serviced by its own thread "app.plenthorn.edge-guard", gives every event
// that lies on a strip the plan's corrected point. It never drops, delays or adds an event.
// start, stop and the plan's replacement belong to the main thread; the callback to the tap thread.
#include "engine/guard_plan.h"
#include "platform/event_tap.h"
#include "platform/log.h"
#include "platform/named_thread.h"
#include "platform/run_loop.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plenthorn {

class EdgeGuard {
public:
    // Starts `body` on `thread` under `name` and `priority`; false when no thread could be started.
    using StartThread = std::function<bool(NamedThread& thread, const QString& name, ThreadPriority priority,
                                           std::function<void()> body)>;
    static bool startNamedThread(NamedThread& thread, const QString& name, ThreadPriority priority,
                                 std::function<void()> body);

    static constexpr EventMask eventMask =
        eventMaskBit(EventType::mouseMoved) | eventMaskBit(EventType::leftMouseDragged) |
        eventMaskBit(EventType::rightMouseDragged) | eventMaskBit(EventType::otherMouseDragged);

    EdgeGuard(EventTaps& taps, RunLoops& runLoops, LogSink& log, StartThread startThread = startNamedThread);
    EdgeGuard(const EdgeGuard&) = delete;
    EdgeGuard& operator=(const EdgeGuard&) = delete;
    // Stops the tap and waits for every thread the guard started, so no callback outlives it.
    ~EdgeGuard();

    GuardPlan plan() const;
    // Swaps `plan` (and its strips, laid out before) in under the plan's lock; the old ones are freed
    // after the lock is released.
    void setPlan(GuardPlan plan);

    // True when the tap runs after the call (also when it already ran); false when the tap could not
    // be made (no Accessibility permission) or its thread could not start. The guard then stays stopped.
    bool start();
    // Removes the tap, if any, and stops its thread's run loop without waiting for the thread.
    void stop();
    // Whether a tap is installed (between a successful start and the next stop).
    bool isRunning() const;

    // The tap's callback; `userData` is the guard, not owned.
    static Event* tapCallback(EventTapProxy* proxy, EventType type, Event* event, void* userData);

private:
    struct TapThread {
        NamedThread thread;
        std::atomic<bool> finished{false}; // its run loop has returned
    };

    Event* handleEvent(EventType type, Event* event);
    void reenableTap();
    std::unique_ptr<TapThread> launchThread(const RunLoopSourceRef& source, RunLoopRef& runLoop);
    void reapFinishedThreads();

    EventTaps& m_taps;
    RunLoops& m_runLoops;
    Logger m_log;
    StartThread m_startThread;

    // A std::mutex, not a spinlock: uncontended it costs one atomic exchange as the unfair lock does,
    // and contended it parks in the kernel instead of spinning against a preempted main thread.
    mutable std::mutex m_planLock;
    GuardPlan m_plan;
    GuardStrips m_strips; // m_plan's, scanned by the callback

    mutable std::mutex m_state; // serialises start and stop and guards the three fields below
    EventTapRef m_tap;
    std::unique_ptr<TapThread> m_thread;
    RunLoopRef m_runLoop;

    // Threads of stopped taps, joined once their run loop has returned. Main thread only.
    std::vector<std::unique_ptr<TapThread>> m_stoppedThreads;
};

} // namespace plenthorn
