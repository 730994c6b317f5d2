#pragma once
// Tells watchers that the simulated desktop changed in what a person sees of it: the pointer, the
// Dock, the displays and their desktop pictures, the permission, the Spaces setting. notify() is
// thread-safe; watchers are called on the main executor, once for a burst of changes.
#include "platform/executor.h"
#include "platform/notification_center.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace plenthorn::sim {

class DesktopChanges {
public:
    using Observer = std::function<void()>;
    using Subscription = NotificationCenter::Subscription;

    explicit DesktopChanges(Executor& main) : m_main(main) {}
    [[nodiscard]] Subscription observe(Observer observer);
    void notify();

private:
    struct Registry {
        std::atomic<bool> pending{false};
        std::mutex mutex;
        std::uint64_t nextId = 1;
        std::map<std::uint64_t, std::shared_ptr<Observer>> observers;
    };
    static void deliver(Registry& registry);

    Executor& m_main;
    std::shared_ptr<Registry> m_registry = std::make_shared<Registry>();
};

} // namespace plenthorn::sim
