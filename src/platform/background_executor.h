#pragma once
// Work that runs off the main thread (thumbnail decoding, reading the Dock's items). Results go
// back to the main executor with Executor::postFromAnyThread.
#include <functional>

namespace plenthorn {

class BackgroundExecutor {
public:
    using Work = std::function<void()>;
    virtual ~BackgroundExecutor() = default;
    virtual void run(Work work) = 0;
};

} // namespace plenthorn
