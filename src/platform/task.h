#pragma once
// Coroutine tasks on the main executor.
//
// Async<T> is a lazily started async function: awaiting it runs it inside the awaiting task, and one
// that completes without suspending does not yield. spawn() starts a root task after the current
// work; the task owns its frames and runs to its end whatever happens to its TaskHandle.
// Cancelling only sets a flag shared by every async function the root awaits; a sleep ends at once
// in a cancelled task, and only code that asks isTaskCancelled() stops early.
// A suspended task is owned by exactly one Resumption; if that is dropped without resuming (the
// executor is torn down), the frames are destroyed so that their cleanup runs.
#include "platform/executor.h"
#include "platform/lifetime.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace plenthorn {

namespace detail {

struct TaskState {
    Executor* executor = nullptr;
    std::coroutine_handle<> root;
    bool cancelled = false;
    bool done = false;
    std::function<void()> wake; // cuts a sleep in progress short
};

class Resumption {
public:
    Resumption(std::shared_ptr<TaskState> state, std::coroutine_handle<> leaf)
        : m_state(std::move(state)), m_leaf(leaf) {}
    Resumption(const Resumption&) = delete;
    Resumption& operator=(const Resumption&) = delete;
    ~Resumption();

    // Resumes the suspended coroutine; does nothing the second time.
    void resume();

private:
    std::shared_ptr<TaskState> m_state;
    std::coroutine_handle<> m_leaf;
};

using ResumptionPtr = std::shared_ptr<Resumption>;

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::shared_ptr<TaskState> state;
    bool detached = false;

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { std::terminate(); }
};

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
        PromiseBase& promise = self.promise();
        if (promise.continuation)
            return promise.continuation;
        if (promise.detached) {
            auto state = std::move(promise.state);
            state->done = true;
            state->root = {};
            state->wake = nullptr;
            self.destroy();
        }
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

// The state of the task that is awaiting, read without suspending.
struct StateQuery {
    std::shared_ptr<TaskState> state;
    bool await_ready() noexcept { return false; }
    template <class P> bool await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        state = awaiting.promise().state;
        return false;
    }
};

} // namespace detail

template <class T> class Async;

namespace detail {

template <class T> struct AsyncPromise : PromiseBase {
    std::optional<T> value;
    Async<T> get_return_object() noexcept;
    FinalAwaiter final_suspend() noexcept { return {}; }
    template <class U> void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
    T take() { return std::move(*value); }
};

template <> struct AsyncPromise<void> : PromiseBase {
    Async<void> get_return_object() noexcept;
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void take() noexcept {}
};

} // namespace detail

template <class T = void> class [[nodiscard]] Async {
public:
    using promise_type = detail::AsyncPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Async(Handle h) noexcept : m_handle(h) {}
    Async(Async&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Async& operator=(Async&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Async() { reset(); }

    bool await_ready() const noexcept { return false; }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        m_handle.promise().continuation = awaiting;
        m_handle.promise().state = awaiting.promise().state;
        return m_handle;
    }
    T await_resume() { return m_handle.promise().take(); }

    Handle release() noexcept { return std::exchange(m_handle, {}); }

private:
    void reset() noexcept {
        if (m_handle)
            std::exchange(m_handle, {}).destroy();
    }
    Handle m_handle;
};

namespace detail {
template <class T> Async<T> AsyncPromise<T>::get_return_object() noexcept {
    return Async<T>(std::coroutine_handle<AsyncPromise<T>>::from_promise(*this));
}
inline Async<void> AsyncPromise<void>::get_return_object() noexcept {
    return Async<void>(std::coroutine_handle<AsyncPromise<void>>::from_promise(*this));
}
} // namespace detail

// Handle of a spawned root task. Main thread only. Dropping or replacing it is not cancelling.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskState> state) : m_state(std::move(state)) {}

    void cancel();
    bool isCancelled() const { return m_state && m_state->cancelled; }
    bool isDone() const { return m_state && m_state->done; }
    explicit operator bool() const { return m_state != nullptr; }

private:
    std::shared_ptr<detail::TaskState> m_state;
};

// Starts `body` as a new, uncancelled root task after the current work.
TaskHandle spawn(Executor& executor, Async<void> body);

// Keeps the callable (and what it captured) alive in the task's frame for the task's whole life.
template <class F> Async<void> invokeHeld(F f) {
    co_await f();
}
template <class F>
requires std::is_invocable_r_v<Async<void>, F&> TaskHandle spawn(Executor& executor, F f) {
    return spawn(executor, invokeHeld(std::move(f)));
}

// Sleeps on the continuous clock; ends at once when the task is or becomes cancelled, and the
// code after it runs all the same. A delayed action never follows a bare sleepFor: it waits with
// sleepUnlessCancelled, so that a cancelled request or a gone owner runs it never, not at once.
// Only a sequence that must finish once started (a Dock move, a transition that restores what it
// changed) sleeps with sleepFor.
struct SleepAwaiter {
    Duration delay;
    bool await_ready() noexcept { return false; }
    template <class P> bool await_suspend(std::coroutine_handle<P> awaiting) {
        return suspendFor(awaiting.promise().state, awaiting);
    }
    void await_resume() noexcept {}

private:
    bool suspendFor(const std::shared_ptr<detail::TaskState>& state, std::coroutine_handle<> leaf);
};

inline SleepAwaiter sleepFor(Duration delay) {
    return SleepAwaiter{delay};
}

// co_await isTaskCancelled(): whether the root task that runs this code has been cancelled.
struct CancelledQuery : detail::StateQuery {
    bool await_resume() const noexcept { return state && state->cancelled; }
};
inline CancelledQuery isTaskCancelled() {
    return {};
}

// co_await sleepUnlessCancelled(d, owner): sleeps like sleepFor (not at all for d <= 0), then
// true when the delayed action may still run: false when the task was cancelled before or
// during the sleep, or the owner of `owner` is gone.
inline Async<bool> sleepUnlessCancelled(Duration delay, WeakLifetime owner) {
    if (delay > Duration::zero())
        co_await sleepFor(delay);
    const bool cancelled = co_await isTaskCancelled();
    co_return !cancelled && owner.isAlive();
}

// co_await currentExecutor(): the executor the running task belongs to.
struct ExecutorQuery : detail::StateQuery {
    Executor& await_resume() const noexcept { return *state->executor; }
};
inline ExecutorQuery currentExecutor() {
    return {};
}

// Resumes the awaiting task when `run` calls the given completion (at most once) with a value.
// The completion may be called from any thread; the task resumes on its own executor.
template <class T, class Start> struct CallbackAwaiter {
    Start start;
    std::shared_ptr<std::optional<T>> result = std::make_shared<std::optional<T>>();

    bool await_ready() noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> awaiting) {
        auto& state = awaiting.promise().state;
        auto token = std::make_shared<detail::Resumption>(state, awaiting);
        Executor* executor = state->executor;
        start([executor, token, result = result](T value) mutable {
            executor->postFromAnyThread([token, result, value = std::move(value)]() mutable {
                result->emplace(std::move(value));
                token->resume();
            });
        });
    }
    T await_resume() { return std::move(**result); }
};

template <class T, class Start> CallbackAwaiter<T, Start> awaitCallback(Start start) {
    return CallbackAwaiter<T, Start>{std::move(start)};
}

} // namespace plenthorn
