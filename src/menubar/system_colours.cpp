#include "menubar/system_colours.h"

#include <QWidget>

namespace plenthorn::systemColour {

QColor accent(const QWidget& widget) {
    return widget.palette().color(QPalette::Highlight);
}

QColor primary(const QWidget& widget, double opacity) {
    QColor c = widget.palette().color(QPalette::WindowText);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QColor secondary(const QWidget& widget, double opacity) {
    QColor c = widget.palette().color(QPalette::PlaceholderText);
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c;
}

QLinearGradient softGradient(const QColor& colour, const QRectF& rect) {
    QLinearGradient fill(0, rect.top(), 0, rect.bottom());
    fill.setColorAt(0, colour.lighter(118));
    fill.setColorAt(1, colour);
    return fill;
}

} // namespace plenthorn::systemColour
