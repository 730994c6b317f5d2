#pragma once
// The symbols the program shows, named after the platform's symbol font, and simple drawn stand-ins
// for the font: a symbol with a shape here is a fillable path at a point size, centred on (0, 0).
// The rest are drawn only as images by the windows (`windows/symbol_image.h`).
#include <QPainterPath>

namespace plenthorn {

enum class Symbol {
    // With a shape here.
    handRaisedFill,
    exclamationmark,
    rectangleSplit3x1Fill,
    rectangleStack,
    rectangleStackFill,
    dockRectangle,
    gearshape,
    gearshapeFill,
    info,
    arrowUturnBackward,
    arrowClockwise,
    arrowDownCircle,
    arrowDownCircleFill,
    power,
    // Images only.
    checkmark,
    checkmarkCircleFill,
    exclamationmarkCircleFill,
    ellipsisCircle,
    squareFill,
    display2,
    wifi,
    battery75Percent,
    line3Horizontal,
};

// Empty for a symbol drawn only as an image.
QPainterPath systemSymbolPath(Symbol symbol, double pointSize);
bool hasSystemSymbol(Symbol symbol);

} // namespace plenthorn
