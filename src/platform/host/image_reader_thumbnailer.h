#pragma once
// Thumbnails decoded with QImageReader: orientation applied, scaled while decoding where the format
// allows it. Reentrant, so safe on any thread.
#include "platform/thumbnailer.h"

namespace plenthorn::host {

class ImageReaderThumbnailer final : public Thumbnailer {
public:
    std::optional<QImage> thumbnail(const QUrl& fileURL, int maxPixelSize) const override;
};

} // namespace plenthorn::host
