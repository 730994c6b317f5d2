#include "platform/host/settings_user_defaults.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace plenthorn::host {

namespace {

QString withReason(const QString& path, const QString& reason) {
    return path + QStringLiteral(": ") + reason;
}

// Writes as much as the file might need into a temporary file named after `path` and throws it away:
// the reason the kernel gives (a full disk, a read-only file system). None when it worked.
std::optional<QString> probeWrite(const QString& path, qint64 bytes) {
    QSaveFile probe(path);
    probe.setDirectWriteFallback(false);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return probe.errorString();
    const QByteArray block(bytes, ' ');
    std::optional<QString> failure;
    for (qint64 done = 0; done < bytes && !failure;) {
        const qint64 written = probe.write(block.constData() + done, bytes - done);
        if (written <= 0)
            failure = probe.errorString();
        done += written;
    }
    if (!failure && ::fsync(probe.handle()) != 0)
        failure = qt_error_string(errno);
    probe.cancelWriting();
    return failure;
}

// QSettings tells only that writing failed: find the reason, something in the way that is not a
// folder, else what a new file beside it (or in its nearest folder) meets. Not the file itself: for
// an existing file that cannot be written Qt names no reason.
QString writeFailureReason(const QString& path) {
    const QFileInfo file(path);
    QFileInfo folder(file.absolutePath());
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    if (!folder.isDir())
        return folder.absoluteFilePath() + QStringLiteral(" is not a folder");
    const QString probePath =
        folder.absoluteFilePath() + QLatin1Char('/') + file.fileName() + QStringLiteral(".probe");
    if (const auto reason = probeWrite(probePath, file.size() + 4096))
        return withReason(path, *reason);
    if (file.exists() && !file.isWritable())
        return path + QStringLiteral(" cannot be written to");
    return withReason(path, QStringLiteral("the file could not be written"));
}

// Why the file at `path` cannot be the settings file; none when it can, or when nothing is there.
std::optional<QString> unreadableReason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    if (info.isDir())
        return path + QStringLiteral(" is a folder");
    if (!info.isFile())
        return path + QStringLiteral(" is not a regular file");
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return withReason(path, file.errorString());
    return std::nullopt;
}

} // namespace

SettingsUserDefaults::SettingsUserDefaults(LogSink& log) : SettingsUserDefaults(log, defaultPath()) {}

SettingsUserDefaults::SettingsUserDefaults(LogSink& log, QString path)
    : m_logger(log, QStringLiteral("UserDefaults")), m_path(std::move(path)) {
    open();
}

QString SettingsUserDefaults::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Plenthorn/Plenthorn.conf");
}

// Checked before QSettings opens the path: opening a FIFO there would block for good.
void SettingsUserDefaults::open() {
    m_unreadable = unreadableReason(m_path);
    if (!m_unreadable) {
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
        if (m_settings->status() == QSettings::FormatError)
            m_logger.error(QStringLiteral("Could not read every setting in %1").arg(m_path));
        if (m_settings->status() != QSettings::AccessError)
            return;
        m_settings.reset();
        m_unreadable = withReason(m_path, QStringLiteral("the file could not be read"));
    }
    m_logger.error(
        QStringLiteral("The settings file %1 is not a readable file; settings are kept for this run only")
            .arg(m_path));
}

std::optional<QVariant> SettingsUserDefaults::stored(const QString& key) const {
    if (!m_settings)
        return m_unsaved.contains(key) ? std::optional(m_unsaved.value(key)) : std::nullopt;
    return m_settings->contains(key) ? std::optional(m_settings->value(key)) : std::nullopt;
}

std::optional<QVariant> SettingsUserDefaults::value(const QString& key) const {
    if (auto stored = this->stored(key))
        return stored;
    if (auto it = m_registered.find(key); it != m_registered.end())
        return *it;
    return std::nullopt;
}

// Each change goes through a QSettings of its own, because a QSettings' status never clears once
// it failed. Both share Qt's cache of the file, so a change that could not be saved is still read
// back and is saved again with the next change.
template <typename Change> void SettingsUserDefaults::write(const QString& key, Change change) {
    QSettings writer(m_path, QSettings::IniFormat);
    change(writer);
    if (!sync(writer))
        m_logger.error(QStringLiteral("Could not save the setting %1 in %2").arg(key, m_path));
}

bool SettingsUserDefaults::sync(QSettings& writer) {
    writer.sync();
    if (writer.status() == QSettings::NoError) {
        m_saveFailure.reset();
        return true;
    }
    m_saveFailure = writeFailureReason(m_path);
    return false;
}

void SettingsUserDefaults::saveAgain() {
    if (!m_settings || !m_saveFailure)
        return;
    QSettings writer(m_path, QSettings::IniFormat);
    if (!sync(writer))
        m_logger.error(QStringLiteral("Could not save the settings in %1").arg(m_path));
}

void SettingsUserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!m_settings)
        m_unsaved.insert(key, value);
    else
        write(key, [&](QSettings& settings) { settings.setValue(key, value); });
    notifyWrite();
}

// Removing what is not there rewrites nothing.
void SettingsUserDefaults::remove(const QString& key) {
    if (!m_settings)
        m_unsaved.remove(key);
    else if (m_settings->contains(key))
        write(key, [&](QSettings& settings) { settings.remove(key); });
    notifyWrite();
}

void SettingsUserDefaults::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

} // namespace plenthorn::host
