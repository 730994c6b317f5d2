/*
 * Reads version strings from the bundle's info dictionary with fixed fallbacks, opens text as a
 * strict URL, forwards login-item registration, and picks the privacy pane name by the system's
 * major version.
 */
#include "app/system_helpers.h"

#include <QCoreApplication>
#include <QUrl>

namespace plenthorn {

namespace {
// Falls back when the bundle has no info dictionary and when the key is missing, since a missing
// key gives an invalid QVariant whose type is not QString.
QString stringValue(const BundleInfo& bundle, const QString& key, const QString& fallback) {
    const std::optional<QVariantMap> info = bundle.infoDictionary();
    if (!info)
        return fallback;
    const QVariant value = info->value(key);
    // QVariant would happily turn a number into text; only a real string counts.
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}
} // namespace

QString Bundle::appVersion(const BundleInfo& bundle) {
    return stringValue(bundle, QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0"));
}

QString Bundle::buildNumber(const BundleInfo& bundle) {
    return stringValue(bundle, QStringLiteral("CFBundleVersion"), QStringLiteral("1"));
}

void openURLString(UrlOpener& opener, const QString& text) {
    // StrictMode makes malformed text give an invalid URL instead of being repaired; empty text
    // gives an empty URL, and both are dropped.
    const QUrl url(text, QUrl::StrictMode);
    if (url.isEmpty() || !url.isValid())
        return;
    (void)opener.openURL(url);
}

std::optional<LoginItemError> setLoginItemRegistered(LoginItemService& loginItem, bool registered) {
    return registered ? loginItem.registerItem() : loginItem.unregisterItem();
}

QString privacyPaneName(const SystemInfo& system) {
    if (system.operatingSystemVersion().major < 27)
        return QCoreApplication::translate("SystemHelpers", "Accessibility");
    return QCoreApplication::translate("SystemHelpers", "Device Control and Data Access");
}

} // namespace plenthorn
