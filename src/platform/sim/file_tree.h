#pragma once
// The simulated file system for pictures: a home folder, folders, picture files with their images
// and files that cannot be decoded. It records every path probed for existence and every file
// decoded, so tests can see what was touched. Thread-safe (thumbnails are made off the main thread).
#include "platform/file_lookup.h"
#include "platform/thumbnailer.h"

#include <QHash>
#include <QStringList>

#include <mutex>

namespace plenthorn::sim {

class FileTree final : public FileLookup, public Thumbnailer {
public:
    FileExistence fileExists(const QString& path) const override;
    QString homeDirectory() const override;
    std::optional<QImage> thumbnail(const QUrl& fileURL, int maxPixelSize) const override;

    // Parent folders exist implicitly.
    void addFolder(const QString& path);
    void addPicture(const QString& path, const QImage& image);
    void addUndecodableFile(const QString& path);
    void remove(const QString& path);
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    QStringList probedPaths() const;
    QStringList decodedPaths() const;
    void clearRecords();

private:
    struct Entry {
        bool isDirectory = false;
        std::optional<QImage> image;
    };
    std::optional<Entry> entryAt(const QString& path) const;

    mutable std::mutex m_mutex;
    QString m_home = QStringLiteral("/Users/ann");
    QHash<QString, Entry> m_entries;
    mutable QStringList m_probed;
    mutable QStringList m_decoded;
};

} // namespace plenthorn::sim
