#include "platform/host/qt_files.h"

#include "platform/host/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

// The file a save replaces: a symbolic link stays a link and its target gets the new content.
QString finalTarget(const QString& path) {
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// A new file beside `target`, created only if its name is free: (descriptor, name) or (-1, reason).
std::pair<int, QString> createTemporary(const QString& target, mode_t mode) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = info.path() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                             QString::number(QRandomGenerator::global()->generate64(), 36);
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return {fd, name};
        if (errno != EEXIST)
            return {-1, qt_error_string(errno)};
    }
    return {-1, QStringLiteral("no free name for a temporary file")};
}

// A short write is no error by itself; writing the rest then reports the kernel's reason.
std::optional<QString> writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return qt_error_string(written < 0 ? errno : ENOSPC);
        done += written;
    }
    return std::nullopt;
}

// Writes, syncs once (checked: nothing that failed to reach the disk may be renamed into place) and
// closes. `keepMode` is the replaced file's mode, which the umask must not narrow.
std::optional<QString> writeAndSync(int fd, const QByteArray& bytes, std::optional<mode_t> keepMode) {
    std::optional<QString> failure = writeAll(fd, bytes);
    if (!failure && keepMode && ::fchmod(fd, *keepMode) != 0)
        failure = qt_error_string(errno);
    if (!failure && ::fsync(fd) != 0)
        failure = qt_error_string(errno);
    if (::close(fd) != 0 && !failure)
        failure = qt_error_string(errno);
    return failure;
}

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

FileStatus saveWholeFile(const QString& path, const QByteArray& bytes) {
    const QString target = finalTarget(path);
    struct stat existing {};
    std::optional<mode_t> keepMode;
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0)
        keepMode = existing.st_mode & 07777;
    const auto [fd, temporary] = createTemporary(target, keepMode.value_or(0666));
    if (fd < 0)
        return otherError(path, temporary);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    std::optional<QString> failure = writeAndSync(fd, bytes, keepMode);
    if (!failure && ::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0)
        failure = qt_error_string(errno);
    if (failure) {
        ::unlink(temporaryName.constData());
        return otherError(path, *failure);
    }
    return std::nullopt;
}

QtFiles::QtFiles() : m_userDataFolder(standardUserDataFolder()) {}

QtFiles::QtFiles(std::optional<QString> userDataFolder) : m_userDataFolder(std::move(userDataFolder)) {}

std::variant<QByteArray, FileError> QtFiles::readWholeFile(const QString& path, qint64 maxBytes) const {
    return readRegularFile(path, maxBytes);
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

std::optional<FileStamp> QtFiles::stamp(const QString& path) const {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
                     nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

bool QtFiles::exists(const QString& path) const {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace plenthorn::host
