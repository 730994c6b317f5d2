#pragma once
// The artwork's colours are stated in display P3; painting here is in sRGB, so each one is converted
// (colours outside sRGB are clipped to its gamut).
#include <QColor>

namespace plenthorn {

// 0xRRGGBB in display P3, at the given opacity, as an sRGB colour.
QColor displayP3(unsigned rgb, double alpha = 1.0);

} // namespace plenthorn
