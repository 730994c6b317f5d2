#include "platform/user_defaults.h"

namespace plenthorn {

bool UserDefaults::boolValue(const QString& key) const {
    const auto v = value(key);
    if (!v)
        return false;
    switch (v->typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v->toBool();
    case QMetaType::QString: // QSettings reads Booleans back as text
        return v->toString() == QLatin1String("true");
    default:
        return false;
    }
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    const auto v = value(key);
    if (!v || v->typeId() != QMetaType::QString)
        return std::nullopt;
    return v->toString();
}

std::optional<QVariant> MemoryUserDefaults::value(const QString& key) const {
    if (auto it = m_stored.find(key); it != m_stored.end())
        return *it;
    if (auto it = m_registered.find(key); it != m_registered.end())
        return *it;
    return std::nullopt;
}

void MemoryUserDefaults::setValue(const QString& key, const QVariant& value) {
    m_stored.insert(key, value);
}

void MemoryUserDefaults::remove(const QString& key) {
    m_stored.remove(key);
}

void MemoryUserDefaults::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

} // namespace plenthorn
