#pragma once
// Dates written relative to now in words, named forms first ("yesterday", "last week", "5 minutes
// ago", "in 2 hours"). Qt has no relative date formatter, so this small one is ours.
#include "platform/executor.h"
#include "platform/repeating_timer.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace plenthorn {

QString relativeDateText(const QDateTime& date, const QDateTime& now);

// Keeps a view's relative dates current: calls `write` each time `view` is shown and every minute
// while it stays shown ("now" would otherwise still say "now" hours later). Owned by `view`.
class RelativeDatesRefresh : public QObject {
public:
    static constexpr Duration interval = seconds(60);

    RelativeDatesRefresh(QWidget& view, Executor& executor, std::function<void()> write);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Executor& m_executor;
    std::function<void()> m_write;
    RepeatingTimer m_timer;
};

} // namespace plenthorn
