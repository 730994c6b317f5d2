#pragma once
// User defaults in the host's settings store (QSettings, native format for "Plenthorn").
#include "platform/user_defaults.h"

#include <QSettings>

namespace plenthorn::host {

class SettingsUserDefaults final : public UserDefaults {
public:
    SettingsUserDefaults();
    // A settings file at `path`, for tests.
    explicit SettingsUserDefaults(const QString& path);

    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    void registerDefaults(const QVariantMap& defaults) override;

private:
    mutable QSettings m_settings;
    QVariantMap m_registered;
};

} // namespace plenthorn::host
