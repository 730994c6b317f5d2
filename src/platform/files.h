#pragma once
// Files of the application's own: where the host keeps per-user application data, whole-file reads
// that tell a missing file from other failures, folders, atomic replacement, renaming and stamps.
// Calls may come from any thread (the setups are written on a writer thread), one at a time.
// Paths are absolute and use "/" separators.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace plenthorn {

struct FileError {
    enum class Kind { notFound, other };
    Kind kind = Kind::other;
    QString description;
};

// None when the operation succeeded.
using FileStatus = std::optional<FileError>;

// Tells one version of a file from another: writing, replacing or moving a file changes it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch
    std::int64_t changed = 0;  // the status change, also nanoseconds

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class Files {
public:
    virtual ~Files() = default;

    // The host's per-user folder for application data (not yet the application's own sub-folder),
    // or none when the host reports none.
    virtual std::optional<QString> userDataFolder() const = 0;
    // The whole content of a regular file of at most `maxBytes`, read without ever waiting on what
    // is at the path (a FIFO, a device): anything else fails with the reason. Kind::notFound only
    // when nothing exists at the path.
    virtual std::variant<QByteArray, FileError> readWholeFile(const QString& path, qint64 maxBytes) const = 0;
    // Creates a folder with any missing parents; an existing folder is no failure.
    virtual FileStatus createFolders(const QString& path) = 0;
    // Replaces the file's content in one step: a reader sees the old or the new bytes, never a part.
    virtual FileStatus replaceAtomically(const QString& path, const QByteArray& bytes) = 0;
    // Renames a file or folder; fails rather than replace anything already at `to`.
    virtual FileStatus rename(const QString& from, const QString& to) = 0;
    virtual bool exists(const QString& path) const = 0;
    // The stamp of the file at `path`; none when nothing is there or it cannot be examined.
    virtual std::optional<FileStamp> stamp(const QString& path) const = 0;
};

} // namespace plenthorn
