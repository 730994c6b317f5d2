/*
 * Derives colours from a widget's palette; the opacity multiplies the colour's own alpha rather
 * than replacing it.
 */
#include "menubar/system_colours.h"

#include "menubar/text_style.h"

#include <QWidget>

#include <algorithm>

namespace plenthorn::systemColour {

QColor accent(const QWidget& widget) {
    return widget.palette().color(QPalette::Highlight);
}

QColor withOpacity(QColor colour, double opacity) {
    // For example, alpha 0.5 with opacity 0.4 gives 0.2, while opacity 1.5 clamps to 1 and leaves
    // 0.5.
    colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0) * colour.alphaF()));
    return colour;
}

QColor primary(const QWidget& widget, double opacity) {
    return withOpacity(textColour(widget.palette(), TextColour::primary), opacity);
}

QColor secondary(const QWidget& widget, double opacity) {
    return withOpacity(textColour(widget.palette(), TextColour::secondary), opacity);
}

QLinearGradient softGradient(const QColor& colour, const QRectF& rect) {
    QLinearGradient fill(0, rect.top(), 0, rect.bottom());
    // The top is 18% lighter, shading down to the colour itself.
    fill.setColorAt(0, colour.lighter(118));
    fill.setColorAt(1, colour);
    return fill;
}

} // namespace plenthorn::systemColour
