#include "platform/sim/desktop_changes.h"

#include <vector>

namespace plenthorn::sim {

DesktopChanges::Subscription DesktopChanges::observe(Observer observer) {
    std::uint64_t id;
    {
        std::lock_guard lock(m_registry->mutex);
        id = m_registry->nextId++;
        m_registry->observers.emplace(id, std::make_shared<Observer>(std::move(observer)));
    }
    Registry* registry = m_registry.get();
    return Subscription(m_registry, [registry, id] {
        std::lock_guard lock(registry->mutex);
        registry->observers.erase(id);
    });
}

void DesktopChanges::notify() {
    // One delivery is enough for every change made before it runs.
    if (m_registry->pending.exchange(true))
        return;
    m_main.postFromAnyThread([weak = std::weak_ptr<Registry>(m_registry)] {
        if (auto registry = weak.lock())
            deliver(*registry);
    });
}

void DesktopChanges::deliver(Registry& registry) {
    registry.pending.store(false);
    std::vector<std::weak_ptr<Observer>> targets;
    {
        std::lock_guard lock(registry.mutex);
        for (const auto& [id, observer] : registry.observers)
            targets.push_back(observer);
    }
    for (auto& target : targets)
        if (auto observer = target.lock())
            (*observer)();
}

} // namespace plenthorn::sim
