#pragma once
// Simple drawn stand-ins for the system symbols the windows show (there are none on this system),
// by the symbol's name; an unknown name draws a filled circle.
#include <QColor>
#include <QPixmap>
#include <QString>

namespace plenthorn {

QPixmap symbolImage(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 2);

} // namespace plenthorn
