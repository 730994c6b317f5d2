/*
 * Holds one fixed set of lengths, opacities and switches for each arrangement size, and hands out
 * a reference to the set that matches. The three sets are constants with static storage, so the
 * returned reference stays valid for the whole run and callers may keep it. Most of the variation
 * is in scale (padding, gap, corner radius, ring and label sizes). The thumbnail set also turns
 * features off: no label, notch, Dock icons or outer ring, and a menu-bar strip of fixed height.
 */
#include "views/arrangement_density.h"

namespace plenthorn {

namespace {

// The largest size. It is the only set whose warnsWhenUnavailable is true. Its padding of 44 is
// the total of both sides, so 22 points on each side, and it has an outer target ring of radius
// 10.5 and a 12-point label.
constexpr DensityMetrics regular{.padding = 44,
                                 .gap = 4,
                                 .cornerRadius = 7,
                                 .shadowOpacity = 0.22,
                                 .shadowRadius = 5,
                                 .targetRing = true,
                                 .targetMarkRadius = 10.5,
                                 .targetMarkLine = 2.5,
                                 .fixedStrip = false,
                                 .fixedStripHeight = 0,
                                 .drawsNotch = true,
                                 .hasLabel = true,
                                 .labelFontSize = 12,
                                 .labelPaddingX = 9,
                                 .labelPaddingY = 4,
                                 .warnsWhenUnavailable = true,
                                 .minBarThickness = 5,
                                 .minBarInset = 2,
                                 .drawsDockIcons = true};

// Shares regular's shadow opacity and Dock-preview bar minima but is tighter everywhere else:
// padding 20 (10 a side), a smaller ring and label, and no warning for unavailable displays.
constexpr DensityMetrics compact{.padding = 20,
                                 .gap = 3,
                                 .cornerRadius = 5,
                                 .shadowOpacity = 0.22,
                                 .shadowRadius = 2,
                                 .targetRing = true,
                                 .targetMarkRadius = 8.5,
                                 .targetMarkLine = 2,
                                 .fixedStrip = false,
                                 .fixedStripHeight = 0,
                                 .drawsNotch = true,
                                 .hasLabel = true,
                                 .labelFontSize = 10,
                                 .labelPaddingX = 6,
                                 .labelPaddingY = 2.5,
                                 .warnsWhenUnavailable = false,
                                 .minBarThickness = 5,
                                 .minBarInset = 2,
                                 .drawsDockIcons = true};

// The tiny size. Its label font and paddings are zero because hasLabel is false. It draws an inner
// border instead of an outer ring, has no notch and no Dock icons, and uses a menu-bar strip fixed
// at 2 points instead of one that scales.
constexpr DensityMetrics thumbnail{.padding = 4,
                                   .gap = 1.5,
                                   .cornerRadius = 2.5,
                                   .shadowOpacity = 0.12,
                                   .shadowRadius = 2,
                                   .targetRing = false,
                                   .targetMarkRadius = 2.5,
                                   .targetMarkLine = 1.5,
                                   .fixedStrip = true,
                                   .fixedStripHeight = 2,
                                   .drawsNotch = false,
                                   .hasLabel = false,
                                   .labelFontSize = 0,
                                   .labelPaddingX = 0,
                                   .labelPaddingY = 0,
                                   .warnsWhenUnavailable = false,
                                   .minBarThickness = 2.5,
                                   .minBarInset = 1,
                                   .drawsDockIcons = false};

} // namespace

// Returns a reference to one of the three static constants, never to a temporary.
const DensityMetrics& metrics(ArrangementDensity density) {
    switch (density) {
    case ArrangementDensity::regular:
        return regular;
    case ArrangementDensity::compact:
        return compact;
    case ArrangementDensity::thumbnail:
        // Thumbnail breaks out of the switch and is returned after it, so a value outside the enum
        // also gets the thumbnail set and the function always returns.
        break;
    }
    return thumbnail;
}

} // namespace plenthorn
