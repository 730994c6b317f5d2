#pragma once
// Asking the file system about a path without opening it, and the user's home folder. Safe on any
// thread (the Dock's items are checked off the main thread).
#include <QString>
#include <QUrl>

namespace plenthorn {

struct FileExistence {
    bool exists = false;
    bool isDirectory = false;
    friend bool operator==(const FileExistence&, const FileExistence&) = default;
};

class FileLookup {
public:
    virtual ~FileLookup() = default;
    // Follows symbolic links.
    virtual FileExistence fileExists(const QString& path) const = 0;
    // Without a trailing slash.
    virtual QString homeDirectory() const = 0;
};

// The path of a file URL, percent-decoded, without trailing slashes and ignoring any host part
// ("file://localhost/a" is "/a"). QUrl::toLocalFile would keep the slashes and turn a host into a
// network share.
QString filePath(const QUrl& url);

} // namespace plenthorn
