#pragma once
// Preference domains of other applications ("com.apple.dock", "com.apple.spaces") as this process
// sees them. Reads come from this process's cache of a domain, and writes go to that cache; only
// synchronize exchanges them with what the other processes see. Thread-safe.
#include "platform/pref_value.h"

#include <QString>

#include <optional>

namespace plenthorn {

class PreferenceDomains {
public:
    virtual ~PreferenceDomains() = default;

    // Writes out this process's pending changes of the domain and reloads its cache.
    // True on success.
    virtual bool synchronize(const QString& domain) = 0;
    // The value of a key, or none when the key is absent.
    virtual std::optional<PrefValue> copyValue(const QString& key, const QString& domain) = 0;
    // Sets a key, or removes it when `value` is none; pending until the next synchronize.
    virtual void setValue(const QString& key, const std::optional<PrefValue>& value,
                          const QString& domain) = 0;
};

} // namespace plenthorn
