#pragma once
// The platform's standard named colours (sRGB, light appearance), the accent colour, and the soft
// gradient it derives from a single colour.
#include <QColor>
#include <QLinearGradient>
#include <QPalette>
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
// The contrast ratio of two opaque colours, 1 to 21, as the accessibility guidelines measure it.
double contrastRatio(const QColor& a, const QColor& b);
// `over` (with its opacity) painted on the opaque `under`.
QColor composite(const QColor& over, const QColor& under);
// The colour `t` (0…1) of the way from `a` to `b`, opacity included: a transition's frame.
QColor mixed(const QColor& a, const QColor& b, double t);

// `colour`, made darker on a light background or lighter on a dark one until it stands out from
// `background` at `ratio` (black or white at the most).
QColor readableOn(const QColor& colour, const QColor& background, double ratio = 3);
// Text reads at this contrast against what is behind it.
inline constexpr double textRatio = 4.5;
// `colour` moved the least way towards black (on a light background) or white (on a dark one) that
// stands out from `background` at `ratio`: its hue kept, as close to the system's colour as reading
// allows.
QColor nearestReadable(const QColor& colour, const QColor& background, double ratio = textRatio);
// The darkest (light theme) or lightest (dark theme) ground that text sits on in `palette`'s windows:
// the window under the plates, groups and cards drawn on it.
QColor plateUnder(const QPalette& palette, QPalette::ColorGroup group = QPalette::Active);
// What marks a control on `palette`'s window: its outline (the text colour faded as far as it still
// stands out at 3:1 and a little more, so that it holds on the shades of groups and plates) and its
// focus mark (the accent, darker or lighter as the window needs).
QColor controlOutline(const QPalette& palette);
QColor focusMark(const QPalette& palette);
// The accent as a fill that stands out from the window, for selected and prominent controls.
QColor accentFill(const QPalette& palette);
// A prominent button's fill inside its rim (the accent fill): deep enough for its text (the
// palette's highlighted text) to read.
QColor prominentFill(const QPalette& palette);

// A slightly lighter top fading into the colour, over `rect`'s height.
QLinearGradient softGradient(const QColor& colour, const QRectF& rect);

} // namespace plenthorn::systemColour
