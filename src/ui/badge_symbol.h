#pragma once
// The two symbols of the status icon's badge, drawn as paths in place of the platform's symbol font.
#include <QPainterPath>

namespace plenthorn {

enum class BadgeSymbol { raisedHand, exclamationMark };

// The symbol in a bold weight at the given point size, centred on (0, 0).
QPainterPath badgeSymbolPath(BadgeSymbol symbol, double pointSize);

} // namespace plenthorn
