#pragma once
// Files of the host: the data folder from QStandardPaths (e.g. $XDG_DATA_HOME), atomic replacement
// by a synced temporary file renamed over the old one, stamps from stat().
#include "platform/files.h"

namespace plenthorn::host {

// Replaces the file at `path` with `bytes` through a temporary file beside it (a symbolic link's
// target, keeping the replaced file's mode). Every write, the one sync to disk and the close are
// checked; on any failure nothing replaces the file, no temporary file stays, and the error names
// the path and the reason.
FileStatus saveWholeFile(const QString& path, const QByteArray& bytes);

class QtFiles final : public Files {
public:
    // The user data folder as QStandardPaths reports it.
    QtFiles();
    // A fixed user data folder (or none), e.g. a temporary folder in tests.
    explicit QtFiles(std::optional<QString> userDataFolder);

    std::optional<QString> userDataFolder() const override { return m_userDataFolder; }
    std::variant<QByteArray, FileError> readWholeFile(const QString& path, qint64 maxBytes) const override;
    FileStatus createFolders(const QString& path) override;
    FileStatus replaceAtomically(const QString& path, const QByteArray& bytes) override;
    FileStatus rename(const QString& from, const QString& to) override;
    bool exists(const QString& path) const override;
    std::optional<FileStamp> stamp(const QString& path) const override;

private:
    std::optional<QString> m_userDataFolder;
};

} // namespace plenthorn::host
