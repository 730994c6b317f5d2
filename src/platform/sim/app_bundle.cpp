/*
 * Starts with a bundle name and two version strings; a single key can be set even after tests
 * removed the whole dictionary.
 */
#include "platform/sim/app_bundle.h"

namespace plenthorn::sim {

AppBundle::AppBundle()
    : m_info(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Plenthorn")},
                         {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0")},
                         {QStringLiteral("CFBundleVersion"), QStringLiteral("1")}}) {}

// With no dictionary at all, an empty one is made first, so the new key ends up as its only entry.
void AppBundle::setInfoValue(const QString& key, const QVariant& value) {
    if (!m_info)
        m_info.emplace();
    m_info->insert(key, value);
}

} // namespace plenthorn::sim
