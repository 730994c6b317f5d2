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
    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    void setSucceeds(bool succeeds);
    void clear() { m_opened.clear(); }

private:
    QList<QUrl> m_opened;
    bool m_succeeds = true;
};

} // namespace plenthorn::sim
