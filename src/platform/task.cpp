/*
 * Resumes suspended tasks through Resumption tokens. spawn posts the first resume, and a sleep
 * hands a token to a timer, while cancel calls the task's wake callback to end a sleep early. A
 * token dropped while still holding a leaf destroys the root's frames.
 */
#include "platform/task.h"

namespace plenthorn {

namespace detail {

Resumption::~Resumption() {
    if (!m_leaf || !m_state)
        return;
    // Never resumed: the executor went away with the task suspended. Free its frames.
    if (auto root = std::exchange(m_state->root, {})) {
        m_state->done = true;
        m_state->wake = nullptr;
        root.destroy();
    }
}

void Resumption::resume() {
    if (auto leaf = std::exchange(m_leaf, {}))
        leaf.resume();
}

} // namespace detail

void TaskHandle::cancel() {
    if (!m_state || m_state->cancelled)
        return;
    m_state->cancelled = true;
    // wake is taken out first, so it runs at most once.
    if (auto wake = std::exchange(m_state->wake, nullptr))
        wake();
}

TaskHandle spawn(Executor& executor, Async<void> body) {
    auto state = std::make_shared<detail::TaskState>();
    state->executor = &executor;
    auto handle = body.release();
    handle.promise().state = state;
    handle.promise().detached = true;
    state->root = handle;
    auto token = std::make_shared<detail::Resumption>(state, handle);
    executor.post([token] { token->resume(); });
    return TaskHandle(state);
}

bool SleepAwaiter::suspendFor(const std::shared_ptr<detail::TaskState>& state, std::coroutine_handle<> leaf) {
    // Returning false resumes the awaiting code at once, without a timer.
    if (state->cancelled)
        return false;
    auto token = std::make_shared<detail::Resumption>(state, leaf);
    Executor& executor = *state->executor;
    const auto id = executor.scheduleAfter(delay, [state, token] {
        state->wake = nullptr;
        token->resume();
    });
    // If the timer has not fired, cancelling it and posting the resume ends the sleep early. If it
    // already fired, cancelTimer fails and the timer's own callback resumes the task.
    state->wake = [&executor, id, weak = std::weak_ptr<detail::Resumption>(token)] {
        auto held = weak.lock();
        if (held && executor.cancelTimer(id))
            executor.post([held] { held->resume(); });
    };
    return true;
}

} // namespace plenthorn
