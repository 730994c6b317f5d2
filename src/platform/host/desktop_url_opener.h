#pragma once
// Opens URLs through the desktop's own handlers (QDesktopServices), but only web and mail
// addresses: other schemes can map to arbitrary local programs. The settings-pane addresses of the
// application have no counterpart here; they and every other scheme are logged and ignored.
#include "platform/log.h"
#include "platform/url_opener.h"

namespace plenthorn::host {

class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(LogSink& log) : m_log(log, QStringLiteral("URLOpener")) {}
    bool openURL(const QUrl& url) override;

private:
    Logger m_log;
};

} // namespace plenthorn::host
