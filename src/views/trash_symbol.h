#pragma once
// The trash can symbol, filled for a full trash and outlined for an empty one, drawn here in place
// of the platform's symbol images.
#include <QImage>

namespace plenthorn {

// A square transparent image with the symbol in light grey.
QImage trashSymbolImage(bool full);

} // namespace plenthorn
