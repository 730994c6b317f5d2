/*
 * Keeps a timer's settings and its pending executor timer in a shared State. Each firing schedules
 * the next one before it runs the callback. Scheduled tasks hold only a weak reference, so
 * destroying or invalidating the timer ends the chain.
 */
#include "platform/repeating_timer.h"

namespace plenthorn {

struct RepeatingTimer::State {
    Executor* executor = nullptr;
    Duration interval{};
    Duration tolerance{};
    std::function<void()> callback;
    bool valid = true;
    Executor::TimerId pending = 0;
};

RepeatingTimer::RepeatingTimer(Executor& executor, Duration interval, Duration tolerance,
                               std::function<void()> callback)
    : m_state(std::make_shared<State>()) {
    m_state->executor = &executor;
    m_state->interval = interval;
    m_state->tolerance = tolerance;
    m_state->callback = std::move(callback);
    arm(m_state, executor.now() + interval);
}

RepeatingTimer& RepeatingTimer::operator=(RepeatingTimer&& other) noexcept {
    if (this != &other) {
        invalidate();
        // The moved-from timer is left without state, so its destructor cancels nothing.
        m_state = std::move(other.m_state);
    }
    return *this;
}

RepeatingTimer::~RepeatingTimer() {
    invalidate();
}

void RepeatingTimer::arm(const std::shared_ptr<State>& state, Instant due) {
    // Due times step from the scheduled time, not the run time: with a 1 s interval from 0 they
    // are 1, 2, 3 even if the first call runs at 1.3.
    state->pending = state->executor->scheduleAt(due, [weak = std::weak_ptr<State>(state), due] {
        auto held = weak.lock(); // keeps the callback alive even if it replaces its own timer
        if (!held || !held->valid)
            return;
        // Re-arming before the callback stores the new pending id, so an invalidate from inside
        // the callback cancels the next firing.
        arm(held, due + held->interval);
        held->callback();
    });
}

void RepeatingTimer::invalidate() {
    if (!m_state || !m_state->valid)
        return;
    m_state->valid = false;
    // Only the latest pending id is cancelled; the cleared flag also stops a task that has already
    // been dequeued.
    m_state->executor->cancelTimer(m_state->pending);
}

bool RepeatingTimer::isValid() const {
    return m_state && m_state->valid;
}
Duration RepeatingTimer::interval() const {
    return m_state ? m_state->interval : Duration{};
}
Duration RepeatingTimer::tolerance() const {
    return m_state ? m_state->tolerance : Duration{};
}

} // namespace plenthorn
