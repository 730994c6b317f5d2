// The palettes of the light and dark appearances as a reader meets them: body text, placeholders
// and disabled text against what they are drawn on.
#include "app/app_appearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace plenthorn;

namespace {

// This is the relative luminance of the WCAG standard. Each sRGB channel is linearised, then
// weighted 0.2126, 0.7152 and 0.0722, so white gives 1 and black gives 0.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// `over` with its alpha, laid on the opaque `under`.
QColor blended(const QColor& over, const QColor& under) {
    // Straight alpha blending; the alpha of `under` is ignored because it is taken as opaque.
    const double a = over.alphaF();
    return QColor::fromRgbF(float(over.redF() * a + under.redF() * (1 - a)),
                            float(over.greenF() * a + under.greenF() * (1 - a)),
                            float(over.blueF() * a + under.blueF() * (1 - a)));
}

// The contrast ratio runs from 1 to 21, and max and min make it independent of which colour is
// lighter. White on black gives 1.05 / 0.05 = 21.
double contrast(const QColor& over, const QColor& under) {
    const double a = luminance(blended(over, under));
    const double b = luminance(under);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

TEST(AppAppearancePalette, TextPlaceholdersAndDisabledTextReadAsTheyShould) {
    for (AppearanceName name : {AppearanceName::aqua, AppearanceName::darkAqua}) {
        SCOPED_TRACE(name == AppearanceName::aqua ? "light" : "dark");
        const QPalette p = appearancePalette(name, QPalette());
        const bool dark = name == AppearanceName::darkAqua;
        // This identifies the dark appearance by its window colour: luminance below 0.2 exactly
        // when the appearance is dark.
        EXPECT_EQ(luminance(p.color(QPalette::Window)) < 0.2, dark);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            // A ratio of 7 is the WCAG AAA level for body text. Highlighted text below only has to
            // reach 3.
            EXPECT_GE(contrast(p.color(group, QPalette::WindowText), p.color(group, QPalette::Window)), 7);
            EXPECT_GE(contrast(p.color(group, QPalette::Text), p.color(group, QPalette::Base)), 7);
            EXPECT_GE(contrast(p.color(group, QPalette::ButtonText), p.color(group, QPalette::Button)), 7);
            EXPECT_GE(contrast(p.color(group, QPalette::ToolTipText), p.color(group, QPalette::ToolTipBase)),
                      7);
            EXPECT_GE(
                contrast(p.color(group, QPalette::HighlightedText), p.color(group, QPalette::Highlight)), 3);
            // A placeholder is fainter than the text, yet still legible.
            const double placeholder =
                contrast(p.color(group, QPalette::PlaceholderText), p.color(group, QPalette::Base));
            EXPECT_GE(placeholder, 3);
            EXPECT_LT(placeholder, contrast(p.color(group, QPalette::Text), p.color(group, QPalette::Base)));
        }
        // Disabled text stands apart from enabled text: at most half its contrast.
        EXPECT_LE(contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                           p.color(QPalette::Disabled, QPalette::Window)),
                  contrast(p.color(QPalette::Active, QPalette::WindowText),
                           p.color(QPalette::Active, QPalette::Window)) /
                      2);
        // Disabled text must still stay readable against its base, above 1.5.
        EXPECT_GT(contrast(p.color(QPalette::Disabled, QPalette::Text),
                           p.color(QPalette::Disabled, QPalette::Base)),
                  1.5);
    }
    // Without an appearance name, the palette passed in comes back unchanged.
    const QPalette system(Qt::red);
    EXPECT_EQ(appearancePalette(AppearanceName::none, system), system);
}
