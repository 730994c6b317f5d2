#pragma once
// Work that runs off the main thread (thumbnail decoding, reading the Dock's items). Results go
// back to the main executor with Executor::postFromAnyThread. Tests run the work inline, or hold it
// and release it in a chosen order.
#include <deque>
#include <functional>
#include <mutex>

namespace plenthorn {

class BackgroundExecutor {
public:
    using Work = std::function<void()>;
    virtual ~BackgroundExecutor() = default;
    virtual void run(Work work) = 0;
};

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
