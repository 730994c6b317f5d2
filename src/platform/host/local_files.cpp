/*
 * Reports whether a path exists and whether it is a folder, and holds a home folder with its
 * trailing slashes trimmed.
 */
#include "platform/host/local_files.h"

#include <QDir>
#include <QFileInfo>

namespace plenthorn::host {

LocalFiles::LocalFiles() : LocalFiles(QDir::homePath()) {}

LocalFiles::LocalFiles(QString home) : m_home(std::move(home)) {
    // Stops at one character, so "/" stays the root.
    while (m_home.size() > 1 && m_home.endsWith(u'/'))
        m_home.chop(1);
}

FileExistence LocalFiles::fileExists(const QString& path) const {
    const QFileInfo info(path);
    return {info.exists(), info.isDir()};
}

} // namespace plenthorn::host
