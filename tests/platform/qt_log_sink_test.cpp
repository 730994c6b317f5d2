// The levels of our log as Qt logging sees them: what a plain run prints and what only
// QT_LOGGING_RULES '….debug=true' shows, as the README tells.
#include "platform/host/qt_log_sink.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <vector>

using namespace plenthorn;

namespace {

// One captured message: Qt type, category name and text, with a printer so gtest can show it on
// failure.
struct Seen {
    QtMsgType type;
    QString category;
    QString text;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend void PrintTo(const Seen& s, std::ostream* os) {
        *os << s.type << " " << s.category.toStdString() << ": " << s.text.toStdString();
    }
};

// Global because qInstallMessageHandler takes a plain function pointer; it is set only while a
// CapturedLog lives.
std::vector<Seen>* seen = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    seen->push_back({type, QString::fromUtf8(context.category), text});
}

// Captures what Qt logging lets through while it lives, under `rules`.
struct CapturedLog {
    std::vector<Seen> lines;
    QtMessageHandler previous;
    // Rules are set before the handler is installed. The destructor restores the previous handler,
    // then clears the pointer and the rules.
    explicit CapturedLog(const QString& rules) {
        QLoggingCategory::setFilterRules(rules);
        seen = &lines;
        previous = qInstallMessageHandler(capture);
    }
    ~CapturedLog() {
        qInstallMessageHandler(previous);
        seen = nullptr;
        QLoggingCategory::setFilterRules({});
    }
};

void writeOneOfEach(LogSink& sink) {
    sink.write({QStringLiteral("EdgeGuard"), LogLevel::info, QStringLiteral("Edge guard started")});
    sink.write({QStringLiteral("Scenes"), LogLevel::notice, QStringLiteral("No view")});
    sink.write({QStringLiteral("SetupStore"), LogLevel::error, QStringLiteral("Could not save")});
}

} // namespace

// The sink maps info to QtDebugMsg, notice to QtInfoMsg and error to QtCriticalMsg, under the
// category app.plenthorn.<name>. Debug is off by default, so a plain run sees notice and error. A
// per-category debug rule adds info, and turning info off everywhere leaves only error.
TEST(QtLogSink, InfoLinesAreQtDebugAndShowOnlyWhenAskedFor) {
    host::QtLogSink sink;
    const Seen notice{QtInfoMsg, QStringLiteral("app.plenthorn.Scenes"), QStringLiteral("No view")};
    const Seen error{QtCriticalMsg, QStringLiteral("app.plenthorn.SetupStore"),
                     QStringLiteral("Could not save")};
    const Seen info{QtDebugMsg, QStringLiteral("app.plenthorn.EdgeGuard"),
                    QStringLiteral("Edge guard started")};
    {
        CapturedLog log({});
        writeOneOfEach(sink);
        EXPECT_EQ(log.lines, (std::vector<Seen>{notice, error}));
    }
    {
        CapturedLog log(QStringLiteral("app.plenthorn.EdgeGuard.debug=true"));
        writeOneOfEach(sink);
        EXPECT_EQ(log.lines, (std::vector<Seen>{info, notice, error}));
    }
    {
        CapturedLog log(QStringLiteral("app.plenthorn.*.info=false"));
        writeOneOfEach(sink);
        EXPECT_EQ(log.lines, (std::vector<Seen>{error}));
    }
}
