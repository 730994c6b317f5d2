#pragma once
// The platform's standard named colours (sRGB, light appearance), the accent colour, and the soft
// gradient it derives from a single colour.
#include <QColor>
#include <QLinearGradient>
#include <QRectF>

class QWidget;

namespace plenthorn::systemColour {

inline QColor blue() {
    return QColor(0, 122, 255);
}
inline QColor orange() {
    return QColor(255, 149, 0);
}
inline QColor green() {
    return QColor(52, 199, 89);
}
inline QColor indigo() {
    return QColor(88, 86, 214);
}
inline QColor gray() {
    return QColor(142, 142, 147);
}
inline QColor teal() {
    return QColor(48, 176, 199);
}

// `colour` with its opacity multiplied by `opacity` (clamped to 0…1).
QColor withOpacity(QColor colour, double opacity);

// The accent colour: the palette's highlight here.
QColor accent(const QWidget& widget);
// The primary / secondary text colours at an opacity.
QColor primary(const QWidget& widget, double opacity = 1);
QColor secondary(const QWidget& widget, double opacity = 1);
// A slightly lighter top fading into the colour, over `rect`'s height.
QLinearGradient softGradient(const QColor& colour, const QRectF& rect);

} // namespace plenthorn::systemColour
