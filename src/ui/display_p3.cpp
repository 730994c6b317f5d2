/*
 * Converts 0xRRGGBB display P3 colours to sRGB with one transform, built on first use and shared
 * by every call, then applies the opacity.
 */
#include "ui/display_p3.h"

#include <QColorSpace>
#include <QColorTransform>

namespace plenthorn {

QColor displayP3(unsigned rgb, double alpha) {
    static const QColorTransform toSrgb =
        QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace::SRgb);
    QColor colour = toSrgb.map(QColor::fromRgb(static_cast<QRgb>(rgb)));
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

} // namespace plenthorn
