/*
 * Reads a picture file into memory, decodes it with a routine the caller gives a QImageReader, and
 * for thumbnails caps the longer side at the requested pixel size.
 */
#include "platform/host/image_reader_thumbnailer.h"

#include "platform/file_lookup.h"
#include "platform/host/regular_file.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace plenthorn::host {

namespace {
// The size whose longer side is at most `maxPixelSize`, keeping the aspect ratio; never larger.
QSize boundedSize(QSize size, int maxPixelSize) {
    // Example: 4000x3000 with a limit of 400 gives scale 0.1 and 400x300; each side stays at least
    // 1 pixel, so 10000x1 gives 400x1.
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixelSize)
        return size;
    const double scale = double(maxPixelSize) / longer;
    return {std::max(1, int(std::lround(size.width() * scale))),
            std::max(1, int(std::lround(size.height() * scale)))};
}
} // namespace

std::optional<QImage> readPicture(const QString& path, const std::function<QImage(QImageReader&)>& decode) {
    auto read = readRegularFile(path, pictureFileLimit);
    if (!std::holds_alternative<QByteArray>(read))
        return std::nullopt;
    // The reader works on the bytes already read rather than on the path.
    QBuffer buffer(&std::get<QByteArray>(read));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = decode(reader);
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> ImageReaderThumbnailer::thumbnail(const QUrl& fileURL, int maxPixelSize) const {
    if (!fileURL.isLocalFile() || maxPixelSize < 1)
        return std::nullopt;
    std::optional<QImage> read = readPicture(filePath(fileURL), [&](QImageReader& reader) {
        reader.setAutoTransform(true);
        // The stored size: turning by the orientation swaps the sides but keeps the longer one.
        if (const QSize stored = reader.size(); stored.isValid())
            reader.setScaledSize(boundedSize(stored, maxPixelSize));
        return reader.read();
    });
    if (!read)
        return std::nullopt;
    QImage image = *std::move(read);
    // Scales again when the decoder did not honour the requested size or no stored size was known.
    if (const QSize bounded = boundedSize(image.size(), maxPixelSize); bounded != image.size())
        image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace plenthorn::host
