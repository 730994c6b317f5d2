#include "platform/host/qt_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace plenthorn::host {

namespace {

std::optional<QString> standardUserDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

FileError otherError(const QString& path, const QString& reason) {
    return {FileError::Kind::other, path + QStringLiteral(": ") + reason};
}

// QDir::mkpath reports no reason; name the usual one, something in the way that is not a folder.
QString mkpathFailureReason(const QString& path) {
    for (QFileInfo info(path); !info.isRoot(); info = QFileInfo(info.absolutePath())) {
        if (info.exists() && !info.isDir())
            return info.absoluteFilePath() + QStringLiteral(" is not a folder");
        if (info.exists())
            break;
    }
    return QStringLiteral("the folder could not be created");
}

// A short write is no error by itself; writing the rest then reports the kernel's reason.
std::optional<QString> writeAll(QSaveFile& file, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    return std::nullopt;
}

std::optional<QString> flushToDisk(QSaveFile& file) {
    if (!file.flush())
        return file.errorString();
    if (::fsync(file.handle()) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

} // namespace

FileStatus saveWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: QSaveFile commits even when flushing its own buffer failed, leaving a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return otherError(path, file.errorString());
    std::optional<QString> failure = writeAll(file, bytes);
    if (!failure)
        failure = flushToDisk(file);
    if (failure) {
        file.cancelWriting();
        return otherError(path, *failure);
    }
    if (!file.commit())
        return otherError(path, file.errorString());
    return std::nullopt;
}

QtFiles::QtFiles() : m_userDataFolder(standardUserDataFolder()) {}

QtFiles::QtFiles(std::optional<QString> userDataFolder) : m_userDataFolder(std::move(userDataFolder)) {}

std::variant<QByteArray, FileError> QtFiles::readWholeFile(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return FileError{FileError::Kind::notFound, path + QStringLiteral(": no such file")};
        return otherError(path, file.errorString());
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return otherError(path, file.errorString());
    return bytes;
}

FileStatus QtFiles::createFolders(const QString& path) {
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return std::nullopt;
    return otherError(path, mkpathFailureReason(path));
}

FileStatus QtFiles::replaceAtomically(const QString& path, const QByteArray& bytes) {
    return saveWholeFile(path, bytes);
}

FileStatus QtFiles::rename(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return otherError(to, QStringLiteral("already exists"));
    QFile file(from);
    if (!file.rename(to))
        return otherError(from, file.errorString());
    return std::nullopt;
}

bool QtFiles::exists(const QString& path) const {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace plenthorn::host
