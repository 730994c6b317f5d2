/*
 * Keeps every record in write order under one mutex. records() copies the list while locked, and
 * messages() and count() filter that copy, so matching never holds the lock and a write from
 * another thread cannot change the list being read.
 */
#include "support/capturing_log_sink.h"

namespace plenthorn {

void CapturingLogSink::write(const LogRecord& record) {
    std::lock_guard lock(m_mutex);
    m_records.push_back(record);
}

std::vector<LogRecord> CapturingLogSink::records() const {
    std::lock_guard lock(m_mutex);
    return m_records;
}

QStringList CapturingLogSink::messages(const QString& category) const {
    QStringList out;
    // An empty category matches every record, so messages() with no argument returns all messages
    // in write order.
    for (const auto& r : records())
        if (category.isEmpty() || r.category == category)
            out << r.message;
    return out;
}

QStringList CapturingLogSink::messages(const QString& category, LogLevel level) const {
    QStringList out;
    for (const auto& r : records())
        if ((category.isEmpty() || r.category == category) && r.level == level)
            out << r.message;
    return out;
}

int CapturingLogSink::count(const QString& category, LogLevel level) const {
    // Counts by building the filtered list, so it always agrees with messages(category, level).
    return static_cast<int>(messages(category, level).size());
}

void CapturingLogSink::clear() {
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

} // namespace plenthorn
