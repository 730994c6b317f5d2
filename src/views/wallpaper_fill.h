#pragma once
// The background of a display tile: the display's desktop picture filling the tile (cropped, centred),
// or, until there is one, a blue gradient whose hue comes from the display's name, the same on every
// run and machine.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace plenthorn {

// 0…65535: h = (h × 31 + u) mod 65536 over the string's code points, with no per-process seed.
int stableHash(const QString& text);

struct WallpaperFill {
    QString uuid; // keys the desktop picture
    QString seed; // the display's name, seeds the fallback colour

    // 0.56…0.68.
    static double fallbackHue(const QString& seed);
    // Top-leading and bottom-trailing colours of the fallback gradient.
    static std::pair<QColor, QColor> fallbackColours(const QString& seed);
    // `image` null: the fallback.
    void paint(QPainter& p, const QRectF& area, const QImage& image) const;
};

} // namespace plenthorn
