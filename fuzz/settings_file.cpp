// The settings file (QSettings' INI text) as anything may have left it: read as the model and the
// updater read their keys, then written with one more setting, which must read back as written.
#include "app/app_appearance.h"
#include "app/decimal_integer.h"
#include "platform/host/settings_user_defaults.h"
#include "support/capturing_log_sink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace plenthorn;

namespace {

const QString keys[] = {QStringLiteral("TholmEnabled"),
                        QStringLiteral("RemembersDockStyle"),
                        QStringLiteral("Appearance"),
                        QStringLiteral("HasLaunchedBefore"),
                        QStringLiteral("OnboardingPending"),
                        QStringLiteral("AutomaticallyChecksForUpdates"),
                        QStringLiteral("AutomaticallyDownloadsUpdates"),
                        QStringLiteral("UpdaterPendingVersion"),
                        QStringLiteral("UpdaterPendingBuild")};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new name each time: Qt keeps what it read of a path, and would not read the new bytes.
    static std::uint64_t run = 0;
    const QString path = folder().filePath(QStringLiteral("Plenthorn-%1.conf").arg(++run));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    {
        CapturingLogSink log;
        host::SettingsUserDefaults defaults(log, path);
        defaults.registerDefaults({{keys[0], true}, {keys[1], true}});
        for (const QString& key : keys) {
            defaults.value(key);
            defaults.boolValue(key);
            if (const auto text = defaults.stringValue(key)) {
                parseAppAppearance(*text);
                readDecimalInteger(*text);
            }
        }
        defaults.setValue(keys[2], QStringLiteral("dark"));
        if (defaults.stringValue(keys[2]) != QStringLiteral("dark"))
            std::abort();
    }
    QFile::remove(path);
    return 0;
}
