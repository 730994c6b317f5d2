#pragma once
// A repeating timer on the main executor. Its callback may invalidate it, or replace the object
// that holds it, from inside the call. Destroying the timer invalidates it.
#include "platform/executor.h"

#include <memory>

namespace plenthorn {

class RepeatingTimer {
public:
    RepeatingTimer() = default;
    // Starts at once; the first call comes one interval from now.
    RepeatingTimer(Executor& executor, Duration interval, Duration tolerance, std::function<void()> callback);
    RepeatingTimer(RepeatingTimer&&) noexcept = default;
    RepeatingTimer& operator=(RepeatingTimer&& other) noexcept;
    ~RepeatingTimer();

    void invalidate();
    bool isValid() const;
    Duration interval() const;
    Duration tolerance() const;

private:
    struct State;
    static void arm(const std::shared_ptr<State>& state, Instant due);
    std::shared_ptr<State> m_state;
};

} // namespace plenthorn
