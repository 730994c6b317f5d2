#pragma once
// Simple drawn stand-ins for the platform's symbol font: each named symbol is a fillable path at a
// point size, centred on (0, 0). Names this table lacks give an empty path (nothing is drawn).
#include <QPainterPath>
#include <QString>

namespace plenthorn {

QPainterPath systemSymbolPath(const QString& name, double pointSize);
bool hasSystemSymbol(const QString& name);

} // namespace plenthorn
