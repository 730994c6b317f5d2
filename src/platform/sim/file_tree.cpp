/*
 * Keeps folders and picture files in a hash keyed by the exact path string; a path not stored
 * counts as a folder when some stored key lies beneath it. Every public method takes the one
 * mutex, and the two lookup services append each path they handle to record lists, mutable so
 * const lookups can record.
 */
#include "platform/sim/file_tree.h"

#include <algorithm>

namespace plenthorn::sim {

std::optional<FileTree::Entry> FileTree::entryAt(const QString& path) const {
    if (auto it = m_entries.find(path); it != m_entries.end())
        return *it;
    // The trailing slash keeps "/ab/x" from making "/a" a folder; this scans every key.
    const QString prefix = path + u'/';
    const bool isParent = std::any_of(m_entries.keyBegin(), m_entries.keyEnd(),
                                      [&](const QString& key) { return key.startsWith(prefix); });
    return isParent ? std::optional(Entry{true, std::nullopt}) : std::nullopt;
}

FileExistence FileTree::fileExists(const QString& path) const {
    std::lock_guard lock(m_mutex);
    // Recorded before the lookup, so absent paths are listed too.
    m_probed << path;
    const std::optional<Entry> entry = entryAt(path);
    return {entry.has_value(), entry && entry->isDirectory};
}

QString FileTree::homeDirectory() const {
    std::lock_guard lock(m_mutex);
    return m_home;
}

std::optional<QImage> FileTree::thumbnail(const QUrl& fileURL, int maxPixelSize) const {
    std::lock_guard lock(m_mutex);
    const QString path = filePath(fileURL);
    // Recorded even for non-local URLs and missing files.
    m_decoded << path;
    const std::optional<Entry> entry = fileURL.isLocalFile() ? entryAt(path) : std::nullopt;
    if (!entry || !entry->image)
        return std::nullopt;
    const QImage& image = *entry->image;
    // An image whose longer side fits is returned as it is; otherwise it is scaled into a
    // maxPixelSize square keeping its shape, so 400x200 at 100 becomes 100x50.
    if (std::max(image.width(), image.height()) <= maxPixelSize)
        return image;
    return image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void FileTree::addFolder(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_entries.insert(path, Entry{true, std::nullopt});
}

void FileTree::addPicture(const QString& path, const QImage& image) {
    std::lock_guard lock(m_mutex);
    m_entries.insert(path, Entry{false, image});
}

void FileTree::addUndecodableFile(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_entries.insert(path, Entry{false, std::nullopt});
}

void FileTree::remove(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_entries.remove(path);
}

QStringList FileTree::probedPaths() const {
    std::lock_guard lock(m_mutex);
    return m_probed;
}

QStringList FileTree::decodedPaths() const {
    std::lock_guard lock(m_mutex);
    return m_decoded;
}

void FileTree::clearRecords() {
    std::lock_guard lock(m_mutex);
    m_probed.clear();
    m_decoded.clear();
}

} // namespace plenthorn::sim
