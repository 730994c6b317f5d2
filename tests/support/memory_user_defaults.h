#pragma once
// User defaults kept in memory, for tests.
#include "platform/user_defaults.h"

namespace plenthorn {

class MemoryUserDefaults final : public UserDefaults {
public:
    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    void registerDefaults(const QVariantMap& defaults) override;
    std::optional<QString> saveFailure() const override { return m_saveFailure; }
    void saveAgain() override {
        if (m_saveFailure)
            m_saveFailure = m_failingStorage;
    }
    // Only what was written, without registered defaults.
    const QVariantMap& stored() const { return m_stored; }
    // While set, no write reaches storage, for this reason.
    void failSaves(std::optional<QString> reason) { m_failingStorage = std::move(reason); }
    std::optional<QString> keptForThisRunOnly() const override { return m_thisRunOnly; }
    void keepForThisRunOnly(std::optional<QString> reason) { m_thisRunOnly = std::move(reason); }

private:
    void wrote() {
        m_saveFailure = m_failingStorage;
        notifyWrite();
    }

    QVariantMap m_stored;
    QVariantMap m_registered;
    std::optional<QString> m_failingStorage;
    std::optional<QString> m_saveFailure;
    std::optional<QString> m_thisRunOnly;
};

} // namespace plenthorn
