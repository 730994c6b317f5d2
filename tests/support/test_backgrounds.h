#pragma once
// Background executors for tests: one runs the work inline, the other holds it until the test
// releases it in a chosen order.
#include "platform/background_executor.h"

#include <deque>
#include <mutex>

namespace plenthorn {

class InlineBackground final : public BackgroundExecutor {
public:
    void run(Work work) override { work(); }
};

// Keeps work until the test releases it; thread-safe.
class HeldBackground final : public BackgroundExecutor {
public:
    void run(Work work) override;
    int pending() const;
    // Runs the held item at `index` (0 = oldest); false when there is none.
    bool release(int index = 0);
    void releaseAll();

private:
    mutable std::mutex m_mutex;
    std::deque<Work> m_held;
};

} // namespace plenthorn
