#pragma once
// The system log: subsystem "app.plenthorn", one category per component, levels info, default
// (here `notice`) and error. Sinks are thread-safe.
#include <QString>
#include <QStringList>

namespace plenthorn {

enum class LogLevel { info, notice, error };

struct LogRecord {
    QString category;
    LogLevel level;
    QString message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

inline constexpr const char* logSubsystem = "app.plenthorn";

// How much of an outside string (a name, a path, an error text) a log line keeps.
inline constexpr qsizetype logTextLimit = 300;

// `text` for a log line: as it is up to `limit` UTF-16 units, else its first ones (never half a
// surrogate pair) and "…(cut, N characters)", so a huge outside string cannot flood the log.
QString logText(const QString& text, qsizetype limit = logTextLimit);

// One component's category.
class Logger {
public:
    Logger(LogSink& sink, QString category) : m_sink(&sink), m_category(std::move(category)) {}
    void info(const QString& message) const { m_sink->write({m_category, LogLevel::info, message}); }
    void notice(const QString& message) const { m_sink->write({m_category, LogLevel::notice, message}); }
    void error(const QString& message) const { m_sink->write({m_category, LogLevel::error, message}); }
    const QString& category() const { return m_category; }

private:
    LogSink* m_sink;
    QString m_category;
};

} // namespace plenthorn
