#pragma once
// Simulated preference domains. The store is what every process sees after it synchronized; each
// process (client) keeps its own cache of a domain, loaded at its first access, that only
// synchronize refreshes and that holds the client's writes until synchronize sends them to the
// store. So a change that is not synchronized never reaches the other processes, and another
// process's change is not seen before a synchronize. Thread-safe.
#include "platform/preference_domains.h"

#include <functional>
#include <map>
#include <mutex>

namespace plenthorn::sim {

class PreferenceStore {
public:
    using Values = std::map<QString, PrefValue>;
    using Observer = std::function<void(const QString& domain)>;

    // Starts with these domains (what the system kept from before).
    explicit PreferenceStore(std::map<QString, Values> domains = {}) : m_domains(std::move(domains)) {}

    // What the other processes see now.
    std::optional<PrefValue> value(const QString& domain, const QString& key) const;
    Values values(const QString& domain) const;
    // A change by a process that synchronizes at once (the Dock itself, a test, a settings pane).
    void write(const QString& domain, const QString& key, const std::optional<PrefValue>& value);
    void writeAll(const QString& domain, const std::map<QString, std::optional<PrefValue>>& changes);
    // Called after a write that changed a domain, on the writing thread, with no lock held; one observer.
    void setChangeObserver(Observer observer);

private:
    void changed(const QString& domain);

    mutable std::mutex m_mutex;
    std::map<QString, Values> m_domains;
    std::mutex m_observerMutex;
    Observer m_observer;
};

// One process's view of the store.
class PreferenceClient final : public PreferenceDomains {
public:
    explicit PreferenceClient(PreferenceStore& store) : m_store(store) {}

    bool synchronize(const QString& domain) override;
    std::optional<PrefValue> copyValue(const QString& key, const QString& domain) override;
    void setValue(const QString& key, const std::optional<PrefValue>& value, const QString& domain) override;

private:
    struct Cache {
        PreferenceStore::Values values;
        std::map<QString, std::optional<PrefValue>> pending;
    };
    Cache& cache(const QString& domain); // loads the domain at its first access

    PreferenceStore& m_store;
    mutable std::mutex m_mutex;
    std::map<QString, Cache> m_caches;
};

} // namespace plenthorn::sim
