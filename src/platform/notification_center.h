#pragma once
// Named notifications (screen parameters changed, wake, the application's own window requests),
// delivered on the main executor after the post to the observers there at the post that are still
// there then. post() is thread-safe.
#include "platform/executor.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>

namespace plenthorn {

namespace notifications {
inline const QString screenParametersChanged =
    QStringLiteral("NSApplicationDidChangeScreenParametersNotification");
inline const QString didWake = QStringLiteral("NSWorkspaceDidWakeNotification");
inline const QString screensDidWake = QStringLiteral("NSWorkspaceScreensDidWakeNotification");
inline const QString sessionDidBecomeActive = QStringLiteral("NSWorkspaceSessionDidBecomeActiveNotification");
} // namespace notifications

class NotificationCenter {
public:
    using Observer = std::function<void()>;

    // Removes its observer when destroyed.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<void> registry, std::function<void()> remove)
            : m_registry(std::move(registry)), m_remove(std::move(remove)) {}
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription() { reset(); }
        void reset();

    private:
        std::weak_ptr<void> m_registry;
        std::function<void()> m_remove;
    };

    explicit NotificationCenter(Executor& main);
    [[nodiscard]] Subscription observe(const QString& name, Observer observer);
    void post(const QString& name);

private:
    struct Registry {
        std::mutex mutex;
        std::uint64_t nextId = 1;
        std::multimap<QString, std::pair<std::uint64_t, std::shared_ptr<Observer>>> observers;
    };
    Executor& m_main;
    std::shared_ptr<Registry> m_registry = std::make_shared<Registry>();
};

} // namespace plenthorn
