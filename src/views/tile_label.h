#pragma once
// The name badge of a display tile: the display's name on a dark capsule, and on the large size a
// warning line for displays that cannot take the Dock. Text shrinks a little before it is elided.
#include "views/arrangement_density.h"

#include <QPainterPath>
#include <QString>

class QPainter;

namespace plenthorn {

// The warning triangle with its exclamation mark cut out, in a square of side `size` at the origin.
QPainterPath warningSymbolPath(double size);

// Centred in a tile of `tileSize`; nothing at the thumbnail size.
void paintTileLabel(QPainter& p, QSizeF tileSize, const QString& name, bool showsWarning,
                    ArrangementDensity density);

} // namespace plenthorn
