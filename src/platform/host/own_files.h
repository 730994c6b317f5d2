#pragma once
// Where the program's own files may be written, whoever runs it (a root session may have a user's
// folders): folders it makes are the user's alone, a symbolic link is followed only to a regular
// file of the link's owner, and temporary files of saves that never finished are removed.
#include <QString>

#include <optional>

namespace plenthorn::host {

// The file a save of `path` replaces: `path` itself unless it is a symbolic link, whose chain is
// followed only through links of one owner to a regular file of that owner. Else `problem` says why.
struct WriteTarget {
    QString path;
    QString problem;
};
WriteTarget writeTarget(const QString& path);

// Makes `path` and any missing parent with mode 0700, whatever the umask; an existing folder is no
// failure. The reason when it fails.
std::optional<QString> makePrivateFolders(const QString& path);

// The name of a new temporary file that a save of `target` writes before renaming it into place.
QString temporaryNameFor(const QString& target, quint64 random);

// Removes what saves of `target` that never finished left beside it: temporary files of this user
// named as temporaryNameFor() names them.
void removeSaveLeftovers(const QString& target);

} // namespace plenthorn::host

namespace plenthorn::host {

// Unsets $XDG_DATA_HOME, $XDG_CONFIG_HOME and $XDG_CACHE_HOME where they hold a relative path, which
// the XDG rules say to ignore (else the files would land under whatever folder the program started
// in). Call before any thread starts.
void ignoreRelativeXdgHomes();

} // namespace plenthorn::host
