#pragma once
// The simulated macOS desktop: a world model on the same virtual clock as the runtime. It decides
// its behaviour from its own state and never calls engine code. Each platform service it implements
// lives in its own file under sim/ and is reached from here.
#include "platform/notification_center.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/sequential_uuids.h"
#include "platform/sim/virtual_wall_clock.h"
#include "platform/virtual_executor.h"

namespace plenthorn::sim {

class Desktop {
public:
    explicit Desktop(VirtualExecutor& clock);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    VirtualExecutor& clock() { return m_clock; }
    NotificationCenter& notifications() { return m_notifications; }
    MemoryFiles& files() { return m_files; }
    SequentialUuids& uuids() { return m_uuids; }
    VirtualWallClock& wallClock() { return m_wallClock; }

private:
    VirtualExecutor& m_clock;
    NotificationCenter m_notifications;
    MemoryFiles m_files;
    SequentialUuids m_uuids;
    VirtualWallClock m_wallClock{m_clock};
};

} // namespace plenthorn::sim
