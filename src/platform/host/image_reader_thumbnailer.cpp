#include "platform/host/image_reader_thumbnailer.h"

#include "platform/file_lookup.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace plenthorn::host {

namespace {
// The size whose longer side is at most `maxPixelSize`, keeping the aspect ratio; never larger.
QSize boundedSize(QSize size, int maxPixelSize) {
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixelSize)
        return size;
    const double scale = double(maxPixelSize) / longer;
    return {std::max(1, int(std::lround(size.width() * scale))),
            std::max(1, int(std::lround(size.height() * scale)))};
}
} // namespace

std::optional<QImage> ImageReaderThumbnailer::thumbnail(const QUrl& fileURL, int maxPixelSize) const {
    if (!fileURL.isLocalFile() || maxPixelSize < 1)
        return std::nullopt;
    QImageReader reader(filePath(fileURL));
    reader.setAutoTransform(true);
    // The stored size: turning by the orientation swaps the sides but keeps the longer one.
    if (const QSize stored = reader.size(); stored.isValid())
        reader.setScaledSize(boundedSize(stored, maxPixelSize));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (const QSize bounded = boundedSize(image.size(), maxPixelSize); bounded != image.size())
        image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace plenthorn::host
