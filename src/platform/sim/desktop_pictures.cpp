/*
 * Paints each desktop picture from its colour scheme: a sky gradient with a sun glow, three hill
 * ridges from far to near, and the picture's number. writeDesktopPictures encodes only the missing
 * pictures as JPEG through Files and returns their file URLs in index order. nextDesktopPicture
 * steps through such a list and wraps round at its end.
 */
#include "platform/sim/desktop_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace plenthorn::sim {

namespace {

// One set of colours per picture: the two ends of the sky gradient, the sun, and the hills.
struct Scheme {
    const char* name;
    QRgb skyTop, skyBottom, sun;
    std::array<QRgb, 3> hills; // far to near
};

// Indexed by picture number; each name becomes part of that picture's file name.
constexpr std::array<Scheme, desktopPictureCount> schemes{{
    {"dawn", 0x2b3a67, 0xf4a582, 0xffe3a3, {0x8c6a8f, 0x5e4b73, 0x352f4f}},
    {"noon", 0x3f8fd8, 0xbfe3ff, 0xfffbe0, {0x7fb069, 0x4f8a4b, 0x2e5e35}},
    {"dusk", 0x3b1f4a, 0xf08a4b, 0xffc46b, {0x9c4f5a, 0x6b2f47, 0x3a1a33}},
    {"night", 0x05081c, 0x1f3b73, 0xe8ecf5, {0x1b2a4a, 0x131d36, 0x0a1022}},
    {"dune", 0x7fb8e0, 0xf6deb0, 0xfff4d6, {0xe0b872, 0xc9914e, 0x9c6a36}},
    {"lagoon", 0x0f5e7a, 0x8fe0d0, 0xf2fff5, {0x2fa39a, 0x1c7c7f, 0x0e4f5c}},
}};

// A ridge across the whole width: `base` and `amplitude` are fractions of the height.
QPainterPath ridge(QSizeF size, double base, double amplitude, double waves, double phase) {
    // Starts at the bottom left, so the closed path fills everything below the crest.
    QPainterPath path(QPointF(0, size.height()));
    // 96 segments, so 97 points from the left edge to the right.
    constexpr int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const double x = size.width() * i / steps;
        // t covers `waves` full periods across the width, shifted by phase; for example, waves 1.5
        // gives 3π.
        const double t = double(i) / steps * waves * 2 * std::numbers::pi + phase;
        // The sine weights sum to 1, so the crest stays within base ± amplitude; at height 1080
        // with base 0.62 and amplitude 0.09, y lies between about 572 and 767.
        const double y = size.height() * (base - amplitude * (0.65 * std::sin(t) + 0.35 * std::sin(2.3 * t)));
        path.lineTo(x, y);
    }
    // Runs down the right edge; closing the path returns along the bottom.
    path.lineTo(size.width(), size.height());
    path.closeSubpath();
    return path;
}

void paintSky(QPainter& p, QSizeF size, const Scheme& s, int index) {
    // The gradient ends at three quarters of the height; below that the bottom colour continues.
    QLinearGradient sky(0, 0, 0, size.height() * 0.75);
    sky.setColorAt(0, QColor(s.skyTop));
    sky.setColorAt(1, QColor(s.skyBottom));
    p.fillRect(QRectF(QPointF(0, 0), size), sky);
    // The sun moves right and down with the index; picture 2 at 1920×1080 is centred at (691.2,
    // 302.4).
    const QPointF centre(size.width() * (0.2 + 0.08 * index), size.height() * (0.22 + 0.03 * index));
    // 0.07 × 1080 gives 75.6, so the glow reaches 302.4 pixels.
    const double radius = size.height() * 0.07;
    QRadialGradient glow(centre, radius * 4);
    glow.setColorAt(0, QColor(s.sun));
    // Solid out to a quarter of the glow radius, the sun's own disc, then fading to fully
    // transparent at the edge.
    glow.setColorAt(0.25, QColor(s.sun));
    QColor fade(s.sun);
    fade.setAlpha(0);
    glow.setColorAt(1, fade);
    // The pen stays off afterwards, so the ridges drawn later have no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 4, radius * 4);
}

void paintNumber(QPainter& p, QSizeF size, int index) {
    QFont font;
    // At least 1 pixel, so very small images still get a usable font; at height 1080 it is 324.
    font.setPixelSize(std::max(1, int(size.height() * 0.3)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 150));
    const QRectF corner(size.width() * 0.66, size.height() * 0.02, size.width() * 0.3, size.height() * 0.4);
    // Numbers start at 1 and sit in the top-right area.
    p.drawText(corner, Qt::AlignRight | Qt::AlignTop, QString::number(index + 1));
}

// Encodes into memory first, so a failed encode writes nothing; the finished bytes go in one
// replaceAtomically call.
FileStatus writePicture(Files& files, const QString& path, int index, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    // An encoder failure becomes a FileError of kind other, with the path before the encoder's
    // message.
    if (!writer.write(paintDesktopPicture(index, size)))
        return FileError{FileError::Kind::other, path + QStringLiteral(": ") + writer.errorString()};
    return files.replaceAtomically(path, bytes);
}

} // namespace

QImage paintDesktopPicture(int index, QSize size) {
    // An out-of-range index is clamped, so 9 paints picture 5 and −1 paints picture 0.
    const int i = std::clamp(index, 0, desktopPictureCount - 1);
    const Scheme& s = schemes[std::size_t(i)];
    // The sky fill covers the whole image before anything else is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF area(size);
    paintSky(p, area, s, i);
    for (std::size_t layer = 0; layer < s.hills.size(); ++layer) {
        const double depth = double(layer);
        p.setBrush(QColor(s.hills[layer]));
        // Each nearer layer sits 0.1 lower, with less amplitude and one more wave: layer 0 uses
        // base 0.62, amplitude 0.09 and 1.5 waves; layer 2 uses 0.82, 0.05 and 3.5. The phase
        // depends on the picture, so each picture gets its own hills.
        p.drawPath(ridge(area, 0.62 + 0.1 * depth, 0.09 - 0.02 * depth, 1.5 + depth, i * 1.7 + depth));
    }
    paintNumber(p, area, i);
    return image;
}

std::variant<std::vector<QUrl>, FileError> writeDesktopPictures(Files& files, const QString& folder,
                                                                QSize size) {
    // A FileStatus that tests true carries the failure.
    if (FileStatus failed = files.createFolders(folder))
        return *failed;
    std::vector<QUrl> urls;
    for (int i = 0; i < desktopPictureCount; ++i) {
        // For example, index 2 becomes "<folder>/3-dusk.jpg".
        const QString path = QStringLiteral("%1/%2-%3.jpg")
                                 .arg(folder)
                                 .arg(i + 1)
                                 .arg(QLatin1StringView(schemes[std::size_t(i)].name));
        // Painting all six costs a noticeable part of a start; a picture written before is kept.
        if (!files.exists(path))
            if (FileStatus failed = writePicture(files, path, i, size))
                return *failed;
        // Every picture gets a URL, including those kept from before.
        urls.push_back(QUrl::fromLocalFile(path));
    }
    return urls;
}

std::optional<QUrl> nextDesktopPicture(const std::vector<QUrl>& pictures,
                                       const std::optional<QUrl>& current) {
    if (pictures.empty())
        return std::nullopt;
    // Without a current picture, it counts as not found.
    const auto at = current ? std::find(pictures.begin(), pictures.end(), *current) : pictures.end();
    // The last picture wraps to the first, and so does an unknown one; with duplicates, find stops
    // at the first match.
    if (at == pictures.end() || std::next(at) == pictures.end())
        return pictures.front();
    return *std::next(at);
}

} // namespace plenthorn::sim
