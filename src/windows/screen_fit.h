#pragma once
// Fitting a window to the screen it opens on: its size within the screen's available area (never
// below its minimum), and a place wholly on that area, title bar included.
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace plenthorn {

// Per axis: the preferred length, or the room when that is less, but never below the minimum.
QSize fittedSize(QSize preferred, QSize minimum, QSize room);
// Where a frame of `frame` size goes: centred on `area`, then pushed inside it; a frame larger than
// the area keeps its top-left corner (the title bar) on it.
QPoint placedOn(QSize frame, const QRect& area);

// The parts of `area` beside `obstacle` (above, below, left and right of it, each as long as the area),
// or the whole area when the obstacle lies outside it.
QList<QRect> roomsBeside(const QRect& area, const QRect& obstacle);
// The size `fittedSize` gives within the room beside `obstacle` where the window comes out largest, its
// `frame` included; the size within the whole area when it fits in none of them.
QSize fittedClearOf(QSize preferred, QSize minimum, QMargins frame, const QRect& area, const QRect& obstacle);
// Where a frame of `frame` size goes clear of `obstacle`: centred in the room beside it nearest the
// area's centre where it fits whole; `placedOn` the whole area when it fits in none.
QPoint placedClearOf(QSize frame, const QRect& area, const QRect& obstacle);

// The window frame the window system adds around `window`: the one it reports once the window is
// shown, before that a generous guess for a decorated window (none for a frameless one).
QMargins expectedFrame(const QWidget& window);
// The screen a window opens on: the one under the pointer, else the primary one.
QScreen* openingScreen();

// Fixes `window`'s size to `preferred` within the available area of the screen it opens on and puts
// it there, centred; clear of `keepClear` (global, framed) where there is room beside it.
void fitToScreen(QWidget& window, QSize preferred, QSize minimum, const QRect& keepClear = {});
// Centres `window` (at its present size) on the screen it opens on, wholly on it where it fits, and
// clear of `keepClear` where there is room beside it.
void centreOnScreen(QWidget& window, const QRect& keepClear = {});

} // namespace plenthorn
