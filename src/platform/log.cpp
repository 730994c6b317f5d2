#include "platform/log.h"

#include <algorithm>

namespace plenthorn {

QString logText(const QString& text, qsizetype limit) {
    if (text.size() <= limit)
        return text;
    qsizetype kept = std::max<qsizetype>(limit, 0);
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.first(kept) + QStringLiteral("…(cut, %1 characters)").arg(text.size());
}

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
    return static_cast<int>(messages(category, level).size());
}

void CapturingLogSink::clear() {
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

} // namespace plenthorn
