/*
 * Fills the information dictionary under the bundle key names from QCoreApplication's name and
 * version and the stored build number, leaving out each value that is empty.
 */
#include "platform/host/app_bundle_info.h"

#include <QCoreApplication>

namespace plenthorn::host {

std::optional<QVariantMap> AppBundleInfo::infoDictionary() const {
    QVariantMap info;
    if (const QString name = QCoreApplication::applicationName(); !name.isEmpty())
        info.insert(QStringLiteral("CFBundleName"), name);
    if (const QString version = QCoreApplication::applicationVersion(); !version.isEmpty())
        info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    if (!m_buildNumber.isEmpty())
        info.insert(QStringLiteral("CFBundleVersion"), m_buildNumber);
    // Never none: with nothing set, an empty map comes back.
    return info;
}

} // namespace plenthorn::host
