#pragma once
// Pictures that stand for files: the icon that the desktop shows for a path, and images read from
// image files (the Dock's own artwork). Main thread.
#include <QImage>
#include <QString>

#include <optional>

namespace plenthorn {

class FileIcons {
public:
    virtual ~FileIcons() = default;
    // The icon for any path, whether or not something exists there; null only when the desktop has
    // no icon at all to give.
    virtual QImage iconForFile(const QString& path) = 0;
    // The image in an image file; none when the file is missing or cannot be decoded.
    virtual std::optional<QImage> imageFromFile(const QString& path) = 0;
};

} // namespace plenthorn
