/*
 * Keeps observers in a registry shared by pointer, keyed by notification name, each entry holding
 * a unique id and a heap-held callback. observe() returns a Subscription whose removal closure
 * erases that id, but only while the registry still exists, which the Subscription checks through
 * a weak reference. post() copies weak references to the current callbacks under the lock and then
 * hands delivery to the main executor. A callback therefore runs only if its entry is still in the
 * registry when the queued task reaches it.
 */
#include "platform/notification_center.h"

#include <vector>

namespace plenthorn {

NotificationCenter::Subscription& NotificationCenter::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        m_registry = std::move(other.m_registry);
        m_remove = std::move(other.m_remove);
    }
    return *this;
}

void NotificationCenter::Subscription::reset() {
    // The expired check keeps the closure from using the registry's raw pointer once the center
    // and its registry are gone.
    if (m_remove && !m_registry.expired())
        m_remove();
    m_remove = nullptr;
    m_registry.reset();
}

NotificationCenter::NotificationCenter(Executor& main) : m_main(main) {}

NotificationCenter::Subscription NotificationCenter::observe(const QString& name, Observer observer) {
    // Ids start at 1 and only grow, so two observers of one name with equal callbacks stay
    // distinct for removal.
    std::uint64_t id;
    {
        std::lock_guard lock(m_registry->mutex);
        id = m_registry->nextId++;
        m_registry->observers.emplace(name,
                                      std::make_pair(id, std::make_shared<Observer>(std::move(observer))));
    }
    // A raw pointer keeps the closure from holding the registry alive; the Subscription's weak
    // reference guards its use.
    Registry* registry = m_registry.get();
    return Subscription(m_registry, [registry, name, id] {
        std::lock_guard lock(registry->mutex);
        auto [first, last] = registry->observers.equal_range(name);
        // Erases only the entry with this id; if it is already gone the loop finds nothing.
        for (auto it = first; it != last; ++it)
            if (it->second.first == id) {
                registry->observers.erase(it);
                return;
            }
    });
}

void NotificationCenter::post(const QString& name) {
    // Delivered to the observers there at the post, as a system posts synchronously: one added
    // later never hears of an earlier change, and one removed before delivery is not called.
    std::vector<std::weak_ptr<Observer>> targets;
    {
        std::lock_guard lock(m_registry->mutex);
        auto [first, last] = m_registry->observers.equal_range(name);
        for (auto it = first; it != last; ++it)
            targets.push_back(it->second.second);
    }
    // Nobody observes the name, so no empty task is queued.
    if (targets.empty())
        return;
    // Entries erased before this runs, including by an earlier observer in the same batch, fail to
    // lock and are skipped.
    m_main.postFromAnyThread([targets = std::move(targets)] {
        for (const auto& target : targets)
            if (auto observer = target.lock())
                (*observer)();
    });
}

} // namespace plenthorn
