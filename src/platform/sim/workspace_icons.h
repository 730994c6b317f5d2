#pragma once
// Simulated file icons: a generated placeholder for any path (a rounded square tinted by the file's
// name, with its first letter), and image files that a test places. Records the paths asked for, so
// tests can see what was looked up.
#include "platform/file_icons.h"

#include <QHash>
#include <QStringList>

namespace plenthorn::sim {

class WorkspaceIcons final : public FileIcons {
public:
    QImage iconForFile(const QString& path) override;
    std::optional<QImage> imageFromFile(const QString& path) override;

    void addImageFile(const QString& path, const QImage& image);
    // Every iconForFile and imageFromFile request, in order.
    const QStringList& requests() const { return m_requests; }
    // The placeholder that iconForFile gives for a path.
    static QImage placeholder(const QString& path);

private:
    QHash<QString, QImage> m_files;
    QStringList m_requests;
};

} // namespace plenthorn::sim
