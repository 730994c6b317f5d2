#include "platform/host/settings_user_defaults.h"

namespace plenthorn::host {

SettingsUserDefaults::SettingsUserDefaults()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Plenthorn"),
                 QStringLiteral("Plenthorn")) {}

SettingsUserDefaults::SettingsUserDefaults(const QString& path) : m_settings(path, QSettings::IniFormat) {}

std::optional<QVariant> SettingsUserDefaults::value(const QString& key) const {
    if (m_settings.contains(key))
        return m_settings.value(key);
    if (auto it = m_registered.find(key); it != m_registered.end())
        return *it;
    return std::nullopt;
}

void SettingsUserDefaults::setValue(const QString& key, const QVariant& value) {
    m_settings.setValue(key, value);
    m_settings.sync();
}

void SettingsUserDefaults::remove(const QString& key) {
    m_settings.remove(key);
    m_settings.sync();
}

void SettingsUserDefaults::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

} // namespace plenthorn::host
