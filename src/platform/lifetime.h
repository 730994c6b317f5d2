#pragma once
// Lets deferred work hold its owner weakly: the owner keeps a Lifetime, the work a WeakLifetime,
// and the work does nothing once the owner is gone.
#include <memory>
#include <utility>

namespace plenthorn {

class WeakLifetime {
public:
    WeakLifetime() = default;
    explicit WeakLifetime(std::weak_ptr<const void> token) : m_token(std::move(token)) {}
    bool isAlive() const { return !m_token.expired(); }

private:
    std::weak_ptr<const void> m_token;
};

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    WeakLifetime weak() const { return WeakLifetime(m_token); }

private:
    std::shared_ptr<const void> m_token = std::make_shared<char>();
};

// Wraps `f` so that calling it does nothing once the owner of `lifetime` is gone.
template <class F> auto whileAlive(const Lifetime& lifetime, F f) {
    return [weak = lifetime.weak(), f = std::move(f)](auto&&... args) mutable {
        if (weak.isAlive())
            f(std::forward<decltype(args)>(args)...);
    };
}

} // namespace plenthorn
