#pragma once
// The system symbols the windows show as images: the shared symbol's shape where it has one, else a
// drawn stand-in of the windows' own. Drawn once per symbol, colour, size and resolution, then taken
// from the pixmap cache.
#include "ui/system_symbol.h"

#include <QColor>
#include <QPixmap>
#include <QString>

namespace plenthorn {

QPixmap symbolImage(Symbol symbol, const QColor& color, int size, qreal devicePixelRatio = 2);

} // namespace plenthorn
