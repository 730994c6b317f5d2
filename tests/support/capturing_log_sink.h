#pragma once
// A log sink that keeps every record, for tests; thread-safe.
#include "platform/log.h"

#include <mutex>
#include <vector>

namespace plenthorn {

class CapturingLogSink final : public LogSink {
public:
    void write(const LogRecord& record) override;
    std::vector<LogRecord> records() const;
    // Messages of one category (all categories when empty), optionally of one level only.
    QStringList messages(const QString& category = {}) const;
    QStringList messages(const QString& category, LogLevel level) const;
    int count(const QString& category, LogLevel level) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogRecord> m_records;
};

} // namespace plenthorn
