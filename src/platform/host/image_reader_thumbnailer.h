#pragma once
// Thumbnails decoded with QImageReader: orientation applied, scaled while decoding where the format
// allows it. Only a regular file within the limit is read, never waiting on what is at the path.
// Reentrant, so safe on any thread.
#include "platform/thumbnailer.h"

#include <QImageReader>

#include <functional>

namespace plenthorn::host {

// A larger picture file is not read.
inline constexpr qint64 pictureFileLimit = qint64{64} << 20;

// The picture at `path` decoded by `decode` (given a reader of its bytes); none when the file is not
// a regular file within pictureFileLimit or cannot be read.
std::optional<QImage> readPicture(const QString& path, const std::function<QImage(QImageReader&)>& decode);

class ImageReaderThumbnailer final : public Thumbnailer {
public:
    std::optional<QImage> thumbnail(const QUrl& fileURL, int maxPixelSize) const override;
};

} // namespace plenthorn::host
