/*
 * Colour arithmetic on QColor: opacity scaling, straight mixing, alpha compositing and a contrast
 * ratio built from linearised sRGB luminance. readableOn and nearestReadable push a colour away
 * from a background until it reaches a given ratio, and the palette helpers build on them.
 * controlOutline fades the text colour over the window, focusMark and accentFill deepen the
 * highlight against the window, and prominentFill deepens that result again against the
 * highlighted text.
 */
#include "ui/system_colours.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plenthorn::systemColour {

QColor accent(const QWidget& widget) {
    return widget.palette().color(QPalette::Highlight);
}

QColor withOpacity(QColor colour, double opacity) {
    // The existing alpha is multiplied, not replaced: alpha 0.5 with opacity 0.08 ends at 0.04.
    colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0) * colour.alphaF()));
    return colour;
}

QColor mixed(const QColor& a, const QColor& b, double t) {
    const auto m = [t](float x, float y) { return x + static_cast<float>(t) * (y - x); };
    return QColor::fromRgbF(m(a.redF(), b.redF()), m(a.greenF(), b.greenF()), m(a.blueF(), b.blueF()),
                            m(a.alphaF(), b.alphaF()));
}

namespace {

double linear(double channel) {
    // Inverse sRGB transfer: channel 0.5 gives (0.555/1.055)^2.4 ≈ 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 offset bounds the ratio: white against black gives 1.05/0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composite(const QColor& over, const QColor& under) {
    const double a = over.alphaF();
    const auto mix = [a](double o, double u) { return static_cast<float>(o * a + u * (1 - a)); };
    // The result is opaque, and the alpha of under is ignored.
    return QColor::fromRgbF(mix(over.redF(), under.redF()), mix(over.greenF(), under.greenF()),
                            mix(over.blueF(), under.blueF()));
}

namespace {

// The margin over 3:1 that a mark keeps against the window, for the shades drawn over the window
// (groups, plates) that bring the background a little closer to it.
constexpr double markRatio = 3.6;

} // namespace

QColor readableOn(const QColor& colour, const QColor& background, double ratio) {
    const bool darken = background.lightnessF() >= 0.5;
    QColor c = colour.toRgb();
    // Alpha is forced opaque because contrastRatio treats its colours as opaque.
    c.setAlpha(255);
    // At most 40 steps, after which the colour sits near black or white even if ratio is never
    // reached.
    for (int step = 0; step < 40 && contrastRatio(c, background) < ratio; ++step) {
        const auto move = [darken](int channel) {
            // Darkening keeps nine tenths, truncated. Lightening closes a tenth of the gap to 255,
            // rounded up, so a channel still moves until it reaches 255.
            return darken ? channel * 9 / 10 : channel + (255 - channel + 9) / 10;
        };
        c = QColor(move(c.red()), move(c.green()), move(c.blue()));
    }
    return c;
}

QColor nearestReadable(const QColor& colour, const QColor& background, double ratio) {
    const QColor target = background.lightnessF() >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    QColor c = colour.toRgb();
    c.setAlpha(255);
    // Each try mixes from the original colour, so the first percent that reaches ratio is the
    // smallest shift; at 100% the result is pure black or white.
    for (int percent = 1; percent <= 100 && contrastRatio(c, background) < ratio; ++percent)
        c = mixed(colour.toRgb(), target, percent / 100.0);
    // mixed also interpolates alpha, so opacity is restored here.
    c.setAlpha(255);
    return c;
}

// The hover fill of a row (the text colour at 0.08) is the deepest shade drawn under text.
QColor plateUnder(const QPalette& palette, QPalette::ColorGroup group) {
    return composite(withOpacity(palette.color(group, QPalette::WindowText), 0.08),
                     palette.color(group, QPalette::Window));
}

QColor controlOutline(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // Tries text opacity 30%, 32% and so on up to 98%, and takes the first, faintest, that reaches
    // markRatio.
    for (int percent = 30; percent < 100; percent += 2) {
        const QColor mixed = composite(withOpacity(text, percent / 100.0), window);
        if (contrastRatio(mixed, window) >= markRatio)
            return mixed;
    }
    // If no faded shade reaches markRatio, the full text colour is used.
    return composite(text, window);
}

QColor focusMark(const QPalette& palette) {
    return readableOn(palette.color(QPalette::Active, QPalette::Highlight), palette.color(QPalette::Window),
                      markRatio);
}

QColor accentFill(const QPalette& palette) {
    return focusMark(palette);
}

QColor prominentFill(const QPalette& palette) {
    // The target is textRatio + 0.1 = 4.6 against the button's text colour.
    return nearestReadable(accentFill(palette), palette.color(QPalette::Active, QPalette::HighlightedText),
                           textRatio + 0.1);
}

QLinearGradient softGradient(const QColor& colour, const QRectF& rect) {
    QLinearGradient fill(0, rect.top(), 0, rect.bottom());
    // The top is 18% lighter, and it fades down to the colour itself.
    fill.setColorAt(0, colour.lighter(118));
    fill.setColorAt(1, colour);
    return fill;
}

} // namespace plenthorn::systemColour
