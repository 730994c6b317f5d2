/*
 * Reads a file at a path only if it is a regular file within a byte limit, and turns every other
 * outcome into a FileError whose text begins with the path. readRegularFile checks the path with
 * stat, opens it non-blocking, checks it again with fstat on the descriptor, and then reads it in
 * chunks through readBounded, which stops one byte past the limit. openFailure and kindReason turn
 * errno values and file types into reasons, and sizeText formats the limit for those reasons.
 */
#include "platform/host/regular_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plenthorn::host {

namespace {

// One mebibyte per read call.
constexpr qint64 chunk = qint64{1} << 20;

FileError refused(const QString& path, const QString& reason) {
    return {FileError::Kind::other, path + QStringLiteral(": ") + reason};
}

QString kindReason(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket, not a regular file");
    return QStringLiteral("not a regular file");
}

FileError openFailure(const QString& path, const QByteArray& name, int error) {
    if (error == ENOTDIR) // a file where a folder of the path should be: nothing is at the path
        return {FileError::Kind::notFound, path + QStringLiteral(": no such file")};
    if (error == ENOENT) {
        struct stat link {};
        // stat failed with ENOENT but lstat succeeds, so the path is a link to nothing: a refusal,
        // not notFound.
        if (::lstat(name.constData(), &link) == 0)
            return refused(path, QStringLiteral("a link to nothing"));
        return {FileError::Kind::notFound, path + QStringLiteral(": no such file")};
    }
    if (error == ELOOP)
        return refused(path, QStringLiteral("a loop of symbolic links"));
    return refused(path, qt_error_string(error));
}

QString overLimit(qint64 maxBytes) {
    return QStringLiteral("larger than %1").arg(sizeText(maxBytes));
}

// Reads at most `maxBytes` + 1 bytes: one more than allowed tells that the file is over the limit.
std::variant<QByteArray, QString> readBounded(int fd, qint64 expected, qint64 maxBytes) {
    QByteArray bytes;
    // The size from fstat only sizes the buffer, capped at maxBytes + 1; a file that grows or
    // shrinks is handled by the loop.
    bytes.reserve(std::min(expected, maxBytes) + 1);
    for (;;) {
        // For example, with maxBytes 10 and 8 bytes read, it asks for 3, so an eleventh byte
        // proves the file too large without reading further.
        const qint64 wanted = std::min(chunk, maxBytes + 1 - bytes.size());
        const qsizetype start = bytes.size();
        bytes.resize(start + wanted);
        const ssize_t got = ::read(fd, bytes.data() + start, std::size_t(wanted));
        if (got < 0 && errno == EINTR) {
            // Drops the unfilled tail before retrying an interrupted read.
            bytes.resize(start);
            continue;
        }
        if (got < 0)
            return qt_error_string(errno);
        bytes.resize(start + got);
        if (bytes.size() > maxBytes)
            return overLimit(maxBytes);
        // End of file, checked after the limit, so a file of exactly maxBytes is returned.
        if (got == 0)
            return bytes;
    }
}

} // namespace

QString sizeText(qint64 bytes) {
    constexpr qint64 kib = 1024;
    // Only exact multiples are scaled: 16384 gives "16 KiB", while 1536 gives "1536 bytes".
    if (bytes >= kib * kib && bytes % (kib * kib) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (kib * kib));
    if (bytes >= kib && bytes % kib == 0)
        return QStringLiteral("%1 KiB").arg(bytes / kib);
    return QStringLiteral("%1 bytes").arg(bytes);
}

std::optional<FileError> regularFileProblem(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return openFailure(path, name, errno);
    if (!S_ISREG(info.st_mode))
        return refused(path, kindReason(info.st_mode));
    if (info.st_size > maxBytes)
        return refused(path, overLimit(maxBytes));
    return std::nullopt;
}

std::variant<QByteArray, FileError> readRegularFile(const QString& path, qint64 maxBytes) {
    // Looked at before it is opened, so that no device is ever opened; checked again once open, as
    // something else may have taken its place meanwhile.
    if (auto problem = regularFileProblem(path, maxBytes))
        return *std::move(problem);
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting on a FIFO that took the file's place; O_NOCTTY keeps
    // a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return openFailure(path, name, errno);
    struct stat info {};
    // Failures after the open are gathered here, so the descriptor is closed on every path before
    // the function returns.
    std::variant<QByteArray, QString> read;
    if (::fstat(fd, &info) != 0)
        read = qt_error_string(errno);
    else if (!S_ISREG(info.st_mode))
        read = kindReason(info.st_mode);
    else if (info.st_size > maxBytes)
        read = overLimit(maxBytes);
    else
        read = readBounded(fd, info.st_size, maxBytes);
    ::close(fd);
    if (const QString* reason = std::get_if<QString>(&read))
        return refused(path, *reason);
    return std::get<QByteArray>(std::move(read));
}

} // namespace plenthorn::host
