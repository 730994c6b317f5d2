#pragma once
// Hands a URL to whatever the desktop uses to open it (a browser, a settings pane). Main thread.
#include <QUrl>

namespace plenthorn {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the URL was handed on; callers may ignore the result.
    virtual bool openURL(const QUrl& url) = 0;
};

} // namespace plenthorn
