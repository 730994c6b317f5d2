/*
 * Writes a date as words relative to now by taking the largest unit that fits at least once, with
 * named forms for one day or more. It also keeps a view's such text current by filtering the
 * view's Show and Hide events, starting a repeating timer on Show and invalidating it on Hide.
 */
#include "windows/relative_date.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <array>
#include <cstdlib>

namespace plenthorn {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("RelativeDate", text);
}

struct Unit {
    qint64 seconds;
    const char* one;  // "1 minute"
    const char* many; // "%1 minutes"
    const char* last; // named form for one unit in the past, or null
    const char* next; // named form for one unit ahead, or null
};

constexpr qint64 day = 86400;
// Largest unit first: the loop returns at the first unit with a nonzero count, so this order
// decides which unit is used. Months count as 30 days and years as 365.
const std::array<Unit, 7> units{{
    {365 * day, "1 year", "%1 years", "last year", "next year"},
    {30 * day, "1 month", "%1 months", "last month", "next month"},
    {7 * day, "1 week", "%1 weeks", "last week", "next week"},
    {day, "1 day", "%1 days", "yesterday", "tomorrow"},
    {3600, "1 hour", "%1 hours", nullptr, nullptr},
    {60, "1 minute", "%1 minutes", nullptr, nullptr},
    {1, "1 second", "%1 seconds", nullptr, nullptr},
}};

} // namespace

QString relativeDateText(const QDateTime& date, const QDateTime& now) {
    // secsTo gives now minus date: a date 90 s before now gives delta 90, so the hour unit's count
    // is 0, the minute unit's is 1, and the text is "1 minute ago".
    const qint64 delta = date.secsTo(now); // positive in the past
    const qint64 magnitude = std::llabs(delta);
    for (const Unit& unit : units) {
        const qint64 count = magnitude / unit.seconds;
        if (count == 0)
            continue;
        const bool past = delta > 0;
        // Only units of a day or more have named forms. A count of 1 covers anything from one up
        // to two units, so 36 hours ago still gives "yesterday", while 49 hours gives "2 days
        // ago".
        if (count == 1 && unit.last)
            return tr(past ? unit.last : unit.next);
        const QString amount = count == 1 ? tr(unit.one) : tr(unit.many).arg(count);
        return past ? tr("%1 ago").arg(amount) : tr("in %1").arg(amount);
    }
    // Reached when the dates differ by less than a second either way, equal dates included.
    return tr("now");
}

} // namespace plenthorn

namespace plenthorn {

RelativeDatesRefresh::RelativeDatesRefresh(QWidget& view, Executor& executor, std::function<void()> write)
    : QObject(&view), m_executor(executor), m_write(std::move(write)) {
    // As the view's child the filter goes with the view, and as its event filter it sees every
    // Show and Hide.
    view.installEventFilter(this);
}

bool RelativeDatesRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        m_write();
        m_timer = RepeatingTimer(m_executor, interval, seconds(1), [this] { m_write(); });
    } else if (event->type() == QEvent::Hide) {
        m_timer.invalidate();
    }
    // The event is never consumed, so the view still handles its own Show and Hide.
    return QObject::eventFilter(watched, event);
}

} // namespace plenthorn
