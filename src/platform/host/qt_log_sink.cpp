/*
 * Maps each log record to a Qt logging category for its name, created once and kept for the life
 * of the process, and emits the message at a Qt level chosen from the record's level.
 */
#include "platform/host/qt_log_sink.h"

#include <QLoggingCategory>

#include <map>
#include <memory>
#include <mutex>

namespace plenthorn::host {

namespace {
const QLoggingCategory& categoryFor(const QString& name) {
    static std::mutex mutex;
    // The name bytes live beside their category because QLoggingCategory keeps the pointer;
    // entries are never erased, so the returned references stay valid.
    static std::map<QString, std::pair<QByteArray, std::unique_ptr<QLoggingCategory>>> categories;
    std::lock_guard lock(mutex);
    auto& entry = categories[name];
    if (!entry.second) {
        entry.first = QByteArray(logSubsystem) + '.' + name.toUtf8();
        // QtInfoMsg switches off messages below info, so info records, sent as debug, are hidden
        // by default.
        entry.second = std::make_unique<QLoggingCategory>(entry.first.constData(), QtInfoMsg);
    }
    return *entry.second;
}
} // namespace

void QtLogSink::write(const LogRecord& record) {
    const QLoggingCategory& category = categoryFor(record.category);
    switch (record.level) {
    case LogLevel::info:
        // Debug, not info: the system hides info lines unless asked, as these categories hide debug.
        qCDebug(category).noquote() << record.message;
        break;
    case LogLevel::notice:
        qCInfo(category).noquote() << record.message;
        break;
    case LogLevel::error:
        qCCritical(category).noquote() << record.message;
        break;
    }
}

} // namespace plenthorn::host
