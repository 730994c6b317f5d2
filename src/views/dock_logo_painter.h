#pragma once
// Paints the logo as it looks in one pose.
#include "views/dock_logo.h"

#include <QImage>

namespace plenthorn {

// A transparent image of size × size points at the given pixel ratio, holding the logo.
QImage renderDockLogo(const DockLogo::Pose& pose, double size, qreal devicePixelRatio);

} // namespace plenthorn
