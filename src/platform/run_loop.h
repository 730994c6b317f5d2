#pragma once
// Per-thread run loops: a thread runs its loop to service the sources added to it (an event tap's
// source, for one) until another thread stops it.
#include <memory>

namespace plenthorn {

// Opaque handles; the implementation behind them belongs to the service that made them.
class RunLoop {
public:
    virtual ~RunLoop() = default;
};
using RunLoopRef = std::shared_ptr<RunLoop>;

class RunLoopSource {
public:
    virtual ~RunLoopSource() = default;
};
using RunLoopSourceRef = std::shared_ptr<RunLoopSource>;

enum class RunLoopMode { defaultMode, commonModes };

class RunLoops {
public:
    virtual ~RunLoops() = default;

    // The calling thread's run loop, made on first use; it lives as long as the thread.
    virtual RunLoopRef current() = 0;
    // Any thread. The loop services the source while the source stays valid.
    virtual void addSource(const RunLoopRef& loop, const RunLoopSourceRef& source, RunLoopMode mode) = 0;
    // Runs the calling thread's loop until it is stopped or holds no valid source any more.
    virtual void run() = 0;
    // Any thread. A stop that comes before the loop runs makes its next run return at once.
    virtual void stop(const RunLoopRef& loop) = 0;
};

} // namespace plenthorn
