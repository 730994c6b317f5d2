#pragma once
// The system symbols the windows show as images, by name: the shared symbol table's shape where it
// has one, else a drawn stand-in of the windows' own; an unknown name draws a filled circle. Drawn
// once per name, colour, size and resolution, then taken from the pixmap cache.
#include <QColor>
#include <QPixmap>
#include <QString>

namespace plenthorn {

QPixmap symbolImage(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 2);

} // namespace plenthorn
