/*
 * Picks a file's icon from the desktop icon theme by its MIME type, renders it as a 128-pixel
 * image, and reads a file as an image when it decodes as one.
 */
#include "platform/host/theme_file_icons.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>

namespace plenthorn::host {

namespace {
constexpr int iconPixels = 128;
}

QImage ThemeFileIcons::iconForFile(const QString& path) {
    const QFileInfo info(path);
    const QString fallback = info.isDir() || path.endsWith(QLatin1String(".app"))
                                 ? QStringLiteral("application-x-executable")
                                 : QStringLiteral("text-x-generic");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    // Neither type name is in the theme: a folder not ending in .app gets "folder", a .app gets
    // the executable icon, and anything else gets the generic text icon.
    if (icon.isNull())
        icon = QIcon::fromTheme(
            info.isDir() && !path.endsWith(QLatin1String(".app")) ? QStringLiteral("folder") : fallback);
    return icon.isNull() ? QImage() : icon.pixmap(iconPixels, iconPixels).toImage();
}

std::optional<QImage> ThemeFileIcons::imageFromFile(const QString& path) {
    QImage image = QImageReader(path).read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace plenthorn::host
