/*
 * Tests relativeDateText against a fixed UTC moment: named forms such as "now", "yesterday" and
 * "last week", counted units written out, and future times.
 */
#include "windows/relative_date.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace plenthorn;

TEST(RelativeDate, PrefersNamedFormsAndWritesUnitsOut) {
    // A fixed instant in UTC, so the results do not depend on the local time zone.
    const QDateTime now(QDate(2026, 5, 20), QTime(12, 0), Qt::UTC);
    const qint64 day = 86400;
    const struct {
        qint64 secondsAgo;
        const char* text;
    } cases[] = {
        {0, "now"},
        {1, "1 second ago"},
        {59, "59 seconds ago"},
        {60, "1 minute ago"},
        {5 * 60, "5 minutes ago"},
        {3600, "1 hour ago"},
        {23 * 3600, "23 hours ago"},
        {day, "yesterday"},
        {3 * day, "3 days ago"},
        {7 * day, "last week"},
        {15 * day, "2 weeks ago"},
        {30 * day, "last month"},
        {90 * day, "3 months ago"},
        {365 * day, "last year"},
        {800 * day, "2 years ago"},
        {-2 * 3600, "in 2 hours"},
        {-day, "tomorrow"},
    };
    // Each case subtracts its seconds from now; negative values give future times.
    for (const auto& c : cases)
        EXPECT_EQ(relativeDateText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text))
            << c.secondsAgo;
}
