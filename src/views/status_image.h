#pragma once
// The application's status picture: a small monochrome screen with the Dock on its edge, the bar
// solid while the Dock is held, an outline otherwise, with a dot while an update is pending. The menu
// bar shows it; the welcome window shows the user where to find it.
#include "engine/dock_style.h"

#include <QImage>

class QPainter;

namespace plenthorn {

// Side of the picture in points.
inline constexpr double statusImageWidth = 20;
inline constexpr double statusImageHeight = 16;

// The picture, black on transparent (only alpha counts: a template to tint), 20 × 16 points at
// `devicePixelRatio`. Cached per arguments for the process: the same arguments give the same image.
QImage statusImage(DockEdge edge, bool active, bool updateAvailable);
// Draws the picture in points, origin top-left, into any painter (at any resolution).
void drawStatusIcon(QPainter& painter, DockEdge edge, bool active, bool updateAvailable);
// The picture for a tray, at `scale` device pixels a point, as `statusImage` but on whole pixels:
// the screen's outline two points wide, the Dock bar three points thick, so that the outline of the
// bar (not held) keeps a clear line inside and never looks like the filled one.
QImage statusImageAt(DockEdge edge, bool active, bool updateAvailable, int scale);

} // namespace plenthorn
