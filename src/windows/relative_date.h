#pragma once
// Dates written relative to now in words, named forms first ("yesterday", "last week", "5 minutes
// ago", "in 2 hours"). Qt has no relative date formatter, so this small one is ours.
#include <QDateTime>
#include <QString>

namespace plenthorn {

QString relativeDateText(const QDateTime& date, const QDateTime& now);

} // namespace plenthorn
