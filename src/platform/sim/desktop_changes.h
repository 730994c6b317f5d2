#pragma once
// Tells watchers that the simulated desktop changed in what a person sees of it: the pointer, the
// Dock, the displays and their desktop pictures, the permission, the Spaces setting. notify() is
// thread-safe; watchers are called on the main executor, once for a burst of changes.
#include "platform/executor.h"
#include "platform/notification_center.h"

#include <atomic>
#include <memory>

namespace plenthorn::sim {

class DesktopChanges {
public:
    using Observer = NotificationCenter::Observer;
    using Subscription = NotificationCenter::Subscription;

    explicit DesktopChanges(Executor& main);
    [[nodiscard]] Subscription observe(Observer observer);
    void notify();

private:
    // A private center with one notification; its first observer opens the next burst.
    NotificationCenter m_center;
    std::shared_ptr<std::atomic<bool>> m_pending = std::make_shared<std::atomic<bool>>(false);
    Subscription m_burstEnds;
};

} // namespace plenthorn::sim
