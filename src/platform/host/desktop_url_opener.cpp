/*
 * Opens a URL through QDesktopServices only for http, https and mailto, comparing the scheme in
 * lower case; the settings-pane scheme and every other scheme are logged and refused with false.
 */
#include "platform/host/desktop_url_opener.h"

#include <QDesktopServices>

namespace plenthorn::host {

namespace {
const QString settingsPaneScheme = QStringLiteral("x-apple.systempreferences");

bool isHandledScheme(const QString& scheme) {
    return scheme == u"https" || scheme == u"http" || scheme == u"mailto";
}
} // namespace

bool DesktopUrlOpener::openURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // Checked first so that it gets its own log message rather than the generic one for unhandled
    // schemes.
    if (scheme == settingsPaneScheme) {
        m_log.notice(
            QStringLiteral("No settings pane on this desktop for %1").arg(logText(url.toDisplayString())));
        return false;
    }
    if (!isHandledScheme(scheme)) {
        m_log.notice(QStringLiteral("Not opening a URL of scheme \"%1\"").arg(logText(scheme)));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace plenthorn::host
