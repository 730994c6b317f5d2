#pragma once
// The desktop simulator window's geometry, in plain functions: the view that fits the displays into
// the window and maps back, where the pointer device leaves the pointer, and where plugged or
// rearranged displays go. Global coordinates, top-left origin at the main display.
#include "platform/geometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace plenthorn {

struct SimulatorView {
    double scale = 1;
    QPointF offset; // where the global origin lands in the widget

    QPointF toWidget(Point p) const;
    QRectF toWidget(const Rect& r) const;
    Point toGlobal(QPointF p) const;
};

// The union of the displays, scaled to fit `widget` less `margin` on every side, centred. The
// margin leaves room to drag past the desktop's edges.
SimulatorView fitView(const std::vector<Rect>& displays, QSizeF widget, double margin);

// Where the pointer ends when the device moves it to `wanted`: there when a display holds it,
// else held at the nearest point of the nearest display (the last pixel inside its edge).
Point pointerLocation(Point wanted, const std::vector<Rect>& displays);

// The index of the first display that holds `p`; none when none does.
std::optional<std::size_t> displayAt(Point p, const std::vector<Rect>& displays);

// A newly plugged display: right of everything, top-aligned with the main display.
Point pluggedOrigin(const std::vector<Rect>& displays);

enum class ArrangementSide { right, below, left, above };
ArrangementSide nextSide(ArrangementSide side);
// Origins for the other displays, in a row on `side` of the main display, touching it and each other.
std::vector<Point> arrangeAround(const Rect& main, const std::vector<Size>& others, ArrangementSide side);

} // namespace plenthorn
