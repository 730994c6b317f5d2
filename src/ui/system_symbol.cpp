/*
 * Builds vector outlines for the symbols that have a drawn shape, in em units centred on the
 * origin, and scales them to a requested point size. The private helpers combine stroked lines,
 * rounded rectangles, arcs and arrow heads into one path per symbol. shape() maps each symbol to
 * its builder or to no shape, and cachedShape() stores the result in a function-local static map,
 * so each shape is built once. hasSystemSymbol and systemSymbolPath both read through that cache.
 * Outlines are converted to filled regions so callers fill every path rather than stroke it.
 */
#include "ui/system_symbol.h"

#include "ui/badge_symbol.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>

namespace plenthorn {

namespace {

// Shapes are drawn in ems (1 = the point size), centred on the origin.
constexpr double lineWidth = 0.09;

// Turns a line into a fillable region `width` ems wide, with round caps and joins. simplified()
// merges the overlapping pieces into one region, so later united() and subtracted() calls work on
// clean outlines.
QPainterPath stroked(const QPainterPath& path, double width = lineWidth) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

QPainterPath roundedRect(QRectF r, double radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QPainterPath circle(double radius) {
    QPainterPath p;
    p.addEllipse(QPointF(0, 0), radius, radius);
    return p;
}

// An open arc around the origin from `startDeg` sweeping `sweepDeg` (counter-clockwise positive).
QPainterPath arc(double radius, double startDeg, double sweepDeg) {
    QPainterPath p;
    const QRectF box(-radius, -radius, 2 * radius, 2 * radius);
    p.arcMoveTo(box, startDeg);
    p.arcTo(box, startDeg, sweepDeg);
    return p;
}

// Builds an open chevron with two wings that reach `length` back from `tip`, each ±0.7 radians off
// the direction angleDeg. The sine is negated because y grows downward, so angles run
// counter-clockwise on screen. For example, angleDeg = -90 gives the direction (0, 1), pointing
// down, so both wings end above the tip.
QPainterPath arrowHead(QPointF tip, double angleDeg, double length = 0.2) {
    const double a = angleDeg * std::numbers::pi / 180;
    const auto wing = [&](double spread) {
        return tip - QPointF(std::cos(a + spread), -std::sin(a + spread)) * length;
    };
    QPainterPath p;
    p.moveTo(wing(0.7));
    p.lineTo(tip);
    p.lineTo(wing(-0.7));
    return p;
}

// Builds a shaft from y = top down to y = bottom with a downward head at the bottom. The result is
// not stroked; callers stroke it at their own width.
QPainterPath downArrow(double top, double bottom) {
    QPainterPath p;
    p.moveTo(0, top);
    p.lineTo(0, bottom);
    p.addPath(arrowHead(QPointF(0, bottom), -90, 0.19));
    return p;
}

QPainterPath splitRectangle() {
    QPainterPath p;
    // Three panels 0.31 wide, spaced 0.345 apart, leave gaps of 0.035. The first starts at -0.5
    // and the last ends at -0.5 + 2 × 0.345 + 0.31 = 0.5, so the three span exactly one em.
    for (int i = 0; i < 3; ++i)
        p.addRoundedRect(QRectF(-0.5 + i * 0.345, -0.33, 0.31, 0.66), 0.07, 0.07);
    return p;
}

QPainterPath stack(bool filled) {
    const QRectF front(-0.42, -0.16, 0.84, 0.52);
    QPainterPath p = filled ? roundedRect(front, 0.08) : stroked(roundedRect(front, 0.08));
    QPainterPath lines;
    // Two bars above the front card, the higher one shorter, so they read as cards stacked behind
    // it.
    lines.moveTo(-0.33, -0.27);
    lines.lineTo(0.33, -0.27);
    lines.moveTo(-0.24, -0.38);
    lines.lineTo(0.24, -0.38);
    return p.united(stroked(lines));
}

QPainterPath dockRectangle() {
    QPainterPath p = stroked(roundedRect(QRectF(-0.46, -0.36, 0.92, 0.72), 0.1));
    // The bar at the bottom is added as a filled region inside the stroked frame.
    return p.united(roundedRect(QRectF(-0.26, 0.13, 0.52, 0.12), 0.05));
}

QPainterPath gear(bool filled) {
    QPainterPath body = circle(0.33);
    // Eight teeth, each 0.14 × 0.2 and running from y = -0.46 to -0.26, are rotated in 45° steps.
    // They overlap the 0.33 body by 0.07, so the union is one connected outline.
    for (int i = 0; i < 8; ++i)
        body = body.united(
            QTransform().rotate(45.0 * i).map(roundedRect(QRectF(-0.07, -0.46, 0.14, 0.2), 0.03)));
    // The outline variant strokes the union's edge plus a hub ring of radius 0.12. The filled
    // variant punches a 0.13 hole instead.
    if (!filled)
        return stroked(body, 0.08).united(stroked(circle(0.12), 0.08));
    return body.subtracted(circle(0.13));
}

QPainterPath info() {
    QPainterPath p = stroked(
        [] {
            QPainterPath bar;
            bar.moveTo(-0.1, -0.08);
            bar.lineTo(0.02, -0.08);
            bar.lineTo(0.02, 0.34);
            bar.moveTo(-0.12, 0.34);
            bar.lineTo(0.16, 0.34);
            return bar;
        }(),
        0.1);
    // The dot is a separate filled ellipse above the stroked bar and serif.
    p.addEllipse(QPointF(0, -0.3), 0.08, 0.08);
    return p;
}

QPainterPath uturnBackward() {
    QPainterPath p;
    // Starts at the bottom right, rises, curves over to the left into a horizontal run, and ends
    // at x = -0.38, where a head pointing left (180°) is attached.
    p.moveTo(0.38, 0.36);
    p.lineTo(0.38, 0.02);
    p.cubicTo(0.38, -0.2, 0.26, -0.26, 0.08, -0.26);
    p.lineTo(-0.38, -0.26);
    p.addPath(arrowHead(QPointF(-0.38, -0.26), 180));
    return stroked(p);
}

QPainterPath clockwise() {
    // Sweeps 300° clockwise from 70° to -230°, leaving a 60° gap. For clockwise travel the tangent
    // at angle θ is θ - 90, so the head points at -320°. arcTo leaves currentPosition at the end
    // of the arc.
    QPainterPath p = arc(0.36, 70, -300);
    const QPointF end = p.currentPosition();
    p.addPath(arrowHead(end, 70 - 300 - 90)); // along the arc's clockwise tangent at its end
    return stroked(p);
}

QPainterPath downCircle(bool filled) {
    if (!filled)
        return stroked(circle(0.42)).united(stroked(downArrow(-0.2, 0.2)));
    QPainterPath p = circle(0.46);
    p.setFillRule(Qt::WindingFill);
    // The arrow, stroked at 0.1, is cut out of the disc, so it shows whatever lies beneath.
    return p.subtracted(stroked(downArrow(-0.2, 0.2), 0.1));
}

QPainterPath power() {
    // Sweeps 300° counter-clockwise from 120° to 420° (that is, 60°), leaving the gap between 60°
    // and 120° at the top. The stem, from y = -0.44 to -0.05, drops through that gap.
    QPainterPath p = arc(0.36, 120, 300); // open at the top
    QPainterPath stem;
    stem.moveTo(0, -0.44);
    stem.lineTo(0, -0.05);
    p.addPath(stem);
    return stroked(p, 0.1);
}

// The shape in ems, none for a symbol drawn only as an image.
std::optional<QPainterPath> shape(Symbol symbol) {
    // The image-only symbols break out of the switch to the nullopt after it, as does any value
    // outside the enumeration.
    switch (symbol) {
    case Symbol::handRaisedFill:
        return badgeSymbolPath(BadgeSymbol::raisedHand, 1);
    case Symbol::exclamationmark:
        return badgeSymbolPath(BadgeSymbol::exclamationMark, 1);
    case Symbol::rectangleSplit3x1Fill:
        return splitRectangle();
    case Symbol::rectangleStack:
        return stack(false);
    case Symbol::rectangleStackFill:
        return stack(true);
    case Symbol::dockRectangle:
        return dockRectangle();
    case Symbol::gearshape:
        return gear(false);
    case Symbol::gearshapeFill:
        return gear(true);
    case Symbol::info:
        return info();
    case Symbol::arrowUturnBackward:
        return uturnBackward();
    case Symbol::arrowClockwise:
        return clockwise();
    case Symbol::arrowDownCircle:
        return downCircle(false);
    case Symbol::arrowDownCircleFill:
        return downCircle(true);
    case Symbol::power:
        return power();
    case Symbol::checkmark:
    case Symbol::checkmarkCircleFill:
    case Symbol::exclamationmarkCircleFill:
    case Symbol::ellipsisCircle:
    case Symbol::squareFill:
    case Symbol::display2:
    case Symbol::wifi:
    case Symbol::battery75Percent:
    case Symbol::line3Horizontal:
        break;
    }
    return std::nullopt;
}

// Each shape is made once.
const std::optional<QPainterPath>& cachedShape(Symbol symbol) {
    // Entries are kept for the life of the program, nullopt included, so image-only symbols are
    // also looked up only once. Inserting into a std::map never moves existing elements, so
    // references already returned stay valid.
    static std::map<Symbol, std::optional<QPainterPath>> shapes;
    auto it = shapes.find(symbol);
    if (it == shapes.end())
        it = shapes.emplace(symbol, shape(symbol)).first;
    return it->second;
}

} // namespace

bool hasSystemSymbol(Symbol symbol) {
    return cachedShape(symbol).has_value();
}

QPainterPath systemSymbolPath(Symbol symbol, double pointSize) {
    const std::optional<QPainterPath>& ems = cachedShape(symbol);
    // Scales both axes by pointSize, so one em becomes pointSize units. For example, at 20 the
    // gear's tooth tip at 0.46 ems lands at 9.2.
    return ems ? QTransform::fromScale(pointSize, pointSize).map(*ems) : QPainterPath();
}

} // namespace plenthorn
