// What an earlier run kept of the simulated Dock's settings, read at launch: a file that is missing,
// malformed or too large for the Dock's few settings gives nothing, the last two with a log line.
#include "entry/plenthorn_app.h"
#include "support/capturing_log_sink.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

TEST(SavedDockPreferences, OnlyAFileOfTheDocksSettingsIsRead) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("SimulatedDock.json"));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool read;
        bool logged;
    };
    const QByteArray good = "{\"orientation\": \"right\", \"tilesize\": 64, \"autohide\": true}";
    const Case cases[] = {
        {"missing", {}, false, false},
        {"good", good, true, false},
        {"malformed", "{\"orientation\": ", false, true},
        {"too large", good + QByteArray(sim::dockPreferencesFileLimit, ' '), false, true},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        if (!c.bytes.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        CapturingLogSink log;
        const auto values = PlenthornApp::savedDockPreferences(path, log);
        EXPECT_EQ(values.has_value(), !c.logged) << c.name << ": an unusable file is not written over";
        EXPECT_EQ(values && !values->empty(), c.read) << c.name;
        EXPECT_EQ(log.messages().size(), c.logged ? 1 : 0) << c.name;
        if (c.read) {
            EXPECT_EQ(values->at(QStringLiteral("orientation")), PrefValue("right")) << c.name;
        }
    }
}

} // namespace
