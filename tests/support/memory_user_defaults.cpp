/*
 * Keeps written values apart from registered defaults. value() prefers a stored value and falls
 * back to a registered one. Each setValue or remove copies the injected storage failure into the
 * reported save failure and then notifies the write.
 */
#include "support/memory_user_defaults.h"

namespace plenthorn {

std::optional<QVariant> MemoryUserDefaults::value(const QString& key) const {
    if (auto it = m_stored.find(key); it != m_stored.end())
        return *it;
    if (auto it = m_registered.find(key); it != m_registered.end())
        return *it;
    return std::nullopt;
}

void MemoryUserDefaults::setValue(const QString& key, const QVariant& value) {
    m_stored.insert(key, value);
    wrote();
}

void MemoryUserDefaults::remove(const QString& key) {
    m_stored.remove(key);
    wrote();
}

void MemoryUserDefaults::registerDefaults(const QVariantMap& defaults) {
    // Registering a key again replaces its earlier default and leaves any stored value for it
    // untouched.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

} // namespace plenthorn
