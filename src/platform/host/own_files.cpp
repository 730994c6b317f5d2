/*
 * Decides where a save may write and prepares the place around it. writeTarget follows a chain of
 * symbolic links only while each link, and the regular file it ends at, has the first link's
 * owner. makePrivateFolders creates each missing component of a path with mode 0700.
 * temporaryNameFor and removeSaveLeftovers share one hidden naming pattern, so a later save can
 * sweep away the temporary files an earlier one left. ignoreRelativeXdgHomes edits the process
 * environment.
 */
#include "platform/host/own_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace plenthorn::host {

namespace {

constexpr int maxLinkHops = 40;

// lstat, not stat, so a link describes itself rather than its target; the result is nullopt when
// the path cannot be examined.
std::optional<struct stat> linkStatus(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

WriteTarget writeTarget(const QString& path) {
    std::optional<struct stat> info = linkStatus(path);
    // A path that cannot be examined, or one that is not a link, is written exactly as given.
    if (!info || !S_ISLNK(info->st_mode))
        return {path, {}};
    const uid_t owner = info->st_uid;
    QString current = path;
    for (int hops = 0; hops < maxLinkHops; ++hops) {
        current = QFileInfo(current).symLinkTarget();
        info = linkStatus(current);
        // A hop that has vanished, or that belongs to someone other than the first link's owner,
        // ends the walk with a refusal.
        if (!info || info->st_uid != owner)
            break;
        if (S_ISREG(info->st_mode))
            return {current, {}};
        if (!S_ISLNK(info->st_mode))
            break;
    }
    // Reached after a foreign owner, a final entry that is neither a link nor a regular file, or
    // 40 hops; the empty path marks the refusal.
    return {{},
            path + QStringLiteral(" is a link, and only a link to a regular file of its owner is written")};
}

std::optional<QString> makePrivateFolders(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString made;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        // Builds the path one component at a time from the root: "/a/b" tries "/a" and then
        // "/a/b".
        made += u'/' + part;
        const QByteArray name = QFile::encodeName(made);
        if (::mkdir(name.constData(), 0700) == 0)
            continue;
        // errno is saved before stat can overwrite it; a folder that already exists, whoever made
        // it, counts as success.
        const int error = errno;
        struct stat info {};
        if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        if (error == EEXIST)
            return made + QStringLiteral(" is not a folder");
        return made + QStringLiteral(": ") + qt_error_string(error);
    }
    return std::nullopt;
}

QString temporaryNameFor(const QString& target, quint64 random) {
    const QFileInfo info(target);
    // For example, "/d/notes.txt" with random 35 gives "/d/.notes.txt.z"; a 64-bit number takes at
    // most 13 base-36 digits, which the leftover pattern allows.
    return info.path() + QStringLiteral("/.") + info.fileName() + u'.' + QString::number(random, 36);
}

void removeSaveLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QRegularExpression leftover(
        QStringLiteral("^\\.%1\\.[0-9a-z]{1,13}$").arg(QRegularExpression::escape(info.fileName())));
    const QDir folder(info.path());
    // The glob is only a coarse filter; the regular expression, a regular-file check that does not
    // follow links, and ownership by the effective user decide each removal.
    const QStringList names = folder.entryList({u'.' + info.fileName() + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        const std::optional<struct stat> status = linkStatus(path);
        if (leftover.match(name).hasMatch() && status && S_ISREG(status->st_mode) &&
            status->st_uid == ::geteuid())
            ::unlink(QFile::encodeName(path).constData());
    }
}

} // namespace plenthorn::host

namespace plenthorn::host {

void ignoreRelativeXdgHomes() {
    // Only absolute values remain set; a variable that is unset stays untouched.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        if (qEnvironmentVariableIsSet(name) && !QDir::isAbsolutePath(qEnvironmentVariable(name)))
            qunsetenv(name);
}

} // namespace plenthorn::host
