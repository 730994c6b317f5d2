/*
 * Keeps the shared domains in a store behind one mutex, and a cache per client domain. A client's
 * setValue changes only its cache and queues the value as pending. synchronize pushes the pending
 * values through writeAll, then reloads the cache. Store writes call the observer only on a real
 * change, after the data lock is released.
 */
#include "platform/sim/preference_store.h"

namespace plenthorn::sim {

namespace {

// True when it changed anything.
bool change(PreferenceStore::Values& values, const QString& key, const std::optional<PrefValue>& value) {
    // A null value erases the key. Erasing a missing key, or writing the value already held,
    // reports no change.
    const auto found = values.find(key);
    if (!value) {
        if (found == values.end())
            return false;
        values.erase(found);
        return true;
    }
    if (found != values.end() && found->second == *value)
        return false;
    values.insert_or_assign(key, *value);
    return true;
}

} // namespace

std::optional<PrefValue> PreferenceStore::value(const QString& domain, const QString& key) const {
    std::lock_guard lock(m_mutex);
    auto d = m_domains.find(domain);
    if (d == m_domains.end())
        return std::nullopt;
    auto v = d->second.find(key);
    if (v == d->second.end())
        return std::nullopt;
    return v->second;
}

PreferenceStore::Values PreferenceStore::values(const QString& domain) const {
    std::lock_guard lock(m_mutex);
    auto d = m_domains.find(domain);
    // An unknown domain yields an empty map and is not created.
    return d == m_domains.end() ? Values{} : d->second;
}

void PreferenceStore::write(const QString& domain, const QString& key,
                            const std::optional<PrefValue>& value) {
    bool changedAny = false;
    {
        std::lock_guard lock(m_mutex);
        // operator[] creates the domain even when nothing changes, for example when erasing a key
        // from a new domain.
        changedAny = change(m_domains[domain], key, value);
    }
    if (changedAny)
        changed(domain);
}

void PreferenceStore::writeAll(const QString& domain,
                               const std::map<QString, std::optional<PrefValue>>& changes) {
    bool changedAny = false;
    {
        std::lock_guard lock(m_mutex);
        Values& values = m_domains[domain];
        // change is evaluated first, so every key is applied even after an earlier key already
        // changed something.
        for (const auto& [key, value] : changes)
            changedAny = change(values, key, value) || changedAny;
    }
    if (changedAny)
        changed(domain);
}

void PreferenceStore::setChangeObserver(Observer observer) {
    std::lock_guard lock(m_observerMutex);
    m_observer = std::move(observer);
}

void PreferenceStore::changed(const QString& domain) {
    Observer observer;
    {
        std::lock_guard lock(m_observerMutex);
        // The observer is copied and then called outside the lock, so it may replace itself or
        // write again.
        observer = m_observer;
    }
    if (observer)
        observer(domain);
}

PreferenceClient::Cache& PreferenceClient::cache(const QString& domain) {
    auto found = m_caches.find(domain);
    if (found != m_caches.end())
        return found->second;
    // The first access snapshots the store's values, with nothing pending.
    return m_caches.emplace(domain, Cache{m_store.values(domain), {}}).first->second;
}

bool PreferenceClient::synchronize(const QString& domain) {
    std::lock_guard lock(m_mutex);
    Cache& c = cache(domain);
    m_store.writeAll(domain, c.pending);
    c.pending.clear();
    // Reloading after the write picks up other clients' synchronized changes as well as this
    // client's own.
    c.values = m_store.values(domain);
    return true;
}

std::optional<PrefValue> PreferenceClient::copyValue(const QString& key, const QString& domain) {
    std::lock_guard lock(m_mutex);
    const Cache& c = cache(domain);
    auto v = c.values.find(key);
    if (v == c.values.end())
        return std::nullopt;
    return v->second;
}

void PreferenceClient::setValue(const QString& key, const std::optional<PrefValue>& value,
                                const QString& domain) {
    std::lock_guard lock(m_mutex);
    Cache& c = cache(domain);
    // The cache shows the write at once. pending also keeps a null value, so synchronize erases
    // that key from the store.
    change(c.values, key, value);
    c.pending.insert_or_assign(key, value);
}

} // namespace plenthorn::sim
