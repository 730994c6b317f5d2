#pragma once
// Small images of picture files: made from the full image (never from a preview stored in the
// file), with the file's orientation applied, scaled down (never up) so that the longer side is at
// most `maxPixelSize`. Safe on any thread.
#include <QImage>
#include <QUrl>

#include <optional>

namespace plenthorn {

class Thumbnailer {
public:
    virtual ~Thumbnailer() = default;
    // None when the file cannot be opened or decoded.
    virtual std::optional<QImage> thumbnail(const QUrl& fileURL, int maxPixelSize) const = 0;
};

} // namespace plenthorn
