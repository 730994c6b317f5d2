#include "platform/host/qt_files.h"

#include "platform/host/own_files.h"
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

// A new file beside `target`, created only if its name is free: (descriptor, name) or (-1, reason).
std::pair<int, QString> createTemporary(const QString& target, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryNameFor(target, QRandomGenerator::global()->generate64());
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

// The replaced file's mode and owner, which the new one keeps, except that others never write to it.
struct Replaced {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

std::optional<Replaced> replacedFile(const QString& target) {
    struct stat existing {};
    if (::stat(QFile::encodeName(target).constData(), &existing) != 0)
        return std::nullopt;
    return Replaced{mode_t(existing.st_mode & 07777 & ~mode_t(S_IWGRP | S_IWOTH)), existing.st_uid,
                    existing.st_gid};
}

// Writes, syncs once (checked: nothing that failed to reach the disk may be renamed into place) and
// closes. The mode of a replaced file is set again, as the umask may have narrowed it; its owner too,
// which only root can, and only root makes it differ (running with a user's folders).
std::optional<QString> writeAndSync(int fd, const QByteArray& bytes,
                                    const std::optional<Replaced>& replaced) {
    std::optional<QString> failure = writeAll(fd, bytes);
    if (!failure && replaced && replaced->owner != ::geteuid() &&
        ::fchown(fd, replaced->owner, replaced->group) != 0)
        failure = qt_error_string(errno);
    if (!failure && replaced && ::fchmod(fd, replaced->mode) != 0)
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

// Makes the rename itself last; a folder that cannot be synced still holds the synced new file.
void syncFolderOf(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileStatus saveWholeFile(const QString& path, const QByteArray& bytes) {
    const WriteTarget target = writeTarget(path);
    if (target.path.isEmpty())
        return FileError{FileError::Kind::other, target.problem};
    removeSaveLeftovers(target.path);
    const std::optional<Replaced> replaced = replacedFile(target.path);
    // Others never write to it, whatever the umask.
    const auto [fd, temporary] = createTemporary(target.path, replaced ? replaced->mode : 0644);
    if (fd < 0)
        return otherError(path, temporary);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    std::optional<QString> failure = writeAndSync(fd, bytes, replaced);
    if (!failure && ::rename(temporaryName.constData(), QFile::encodeName(target.path).constData()) != 0)
        failure = qt_error_string(errno);
    if (failure) {
        ::unlink(temporaryName.constData());
        return otherError(path, *failure);
    }
    syncFolderOf(target.path);
    return std::nullopt;
}

QtFiles::QtFiles() : m_userDataFolder(standardUserDataFolder()) {}

QtFiles::QtFiles(std::optional<QString> userDataFolder) : m_userDataFolder(std::move(userDataFolder)) {}

std::variant<QByteArray, FileError> QtFiles::readWholeFile(const QString& path, qint64 maxBytes) const {
    return readRegularFile(path, maxBytes);
}

FileStatus QtFiles::createFolders(const QString& path) {
    if (const std::optional<QString> failure = makePrivateFolders(path))
        return otherError(path, *failure);
    return std::nullopt;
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
