#pragma once
// The simulated desktop's URL opening: records every URL it is asked to open, in order. Whether it
// reports success is set by the test.
#include "platform/url_opener.h"

#include <QList>

namespace plenthorn::sim {

class UrlRecorder final : public UrlOpener {
public:
    bool openURL(const QUrl& url) override {
        m_opened.append(url);
        return m_succeeds;
    }

    const QList<QUrl>& opened() const { return m_opened; }
    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }
    void clear() { m_opened.clear(); }

private:
    QList<QUrl> m_opened;
    bool m_succeeds = true;
};

} // namespace plenthorn::sim
