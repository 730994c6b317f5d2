#include "platform/host/settings_user_defaults.h"

#include "platform/host/own_files.h"
#include "platform/host/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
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

// What keeps QSettings from reading the text whole, none when nothing does: it must be UTF-8 text
// without NUL, each line blank, a comment, a [section] or a key=value. QSettings itself takes almost
// anything, and writes back only what it made of it.
std::optional<QString> settingsTextProblem(const QByteArray& bytes) {
    if (bytes.contains('\0') || !bytes.isValidUtf8())
        return QStringLiteral("not a settings file: not UTF-8 text");
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || line.contains('=') ||
            (line.startsWith('[') && line.endsWith(']')))
            continue;
        return QStringLiteral("not a settings file: line %1 is neither a [section] nor a key=value")
            .arg(i + 1);
    }
    return std::nullopt;
}

// Why the file at `path` cannot be the settings file; none when it can, or when nothing is there.
// Read through the one careful way before QSettings opens it: QSettings would wait for good on a
// FIFO and read any size whole.
std::optional<QString> unreadableReason(const QString& path) {
    const auto read = readRegularFile(path, SettingsUserDefaults::fileLimit);
    if (const auto* error = std::get_if<FileError>(&read))
        return error->kind == FileError::Kind::notFound ? std::nullopt : std::optional(error->description);
    if (const auto problem = settingsTextProblem(std::get<QByteArray>(read)))
        return withReason(path, *problem);
    return std::nullopt;
}

// What a write that never finished left: Qt's temporary copy, named after the file with six letters or
// digits added, and its lock files, which a lock attempt removes once the process that held them is gone.
void removeLeftovers(const QString& path) {
    const QFileInfo file(path);
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(file.fileName())));
    const QDir folder(file.path());
    for (const QString& name : folder.entryList({file.fileName() + QStringLiteral(".*")}, QDir::Files)) {
        const QString leftover = folder.filePath(name);
        if (temporary.match(name).hasMatch() && QFileInfo(leftover).isFile() &&
            !QFileInfo(leftover).isSymLink() && QFileInfo(leftover).ownerId() == ::geteuid())
            QFile::remove(leftover);
    }
    // Qt takes a second lock while it removes a stale one; a kill then leaves that one too.
    for (const QString& suffix : {QStringLiteral(".lock.rmlock"), QStringLiteral(".lock")}) {
        QLockFile lock(path + suffix);
        if (QFileInfo::exists(lock.fileName()) && lock.tryLock(0))
            lock.unlock();
    }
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

// Checked before QSettings opens the path. A file QSettings cannot parse whole is not written
// either: the next save would rewrite it with only what Qt made of it.
void SettingsUserDefaults::open() {
    removeLeftovers(m_path);
    m_unreadable = unreadableReason(m_path);
    // A link whose target is not the user's regular file is not read: it is never written.
    if (const WriteTarget target = writeTarget(m_path); !target.problem.isEmpty())
        m_unreadable = target.problem;
    if (!m_unreadable) {
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
        if (m_settings->status() == QSettings::NoError)
            return;
        m_settings.reset();
        m_unreadable = withReason(m_path, QStringLiteral("not a settings file Plenthorn can read"));
    }
    m_logger.error(QStringLiteral("Could not read the settings file (%1); it is left as it is and settings "
                                  "are kept for this run only")
                       .arg(logText(*m_unreadable)));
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
    // The folder is the user's alone, whatever the umask; Qt would make it as the umask says.
    if (const QString folder = QFileInfo(m_path).path(); !QFileInfo(folder).isDir())
        makePrivateFolders(folder);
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
