/*
 * Builds each badge symbol once as an outline in em units around the origin and caches it in a
 * static. Every call only scales the chosen outline by the point size.
 */
#include "ui/badge_symbol.h"

#include <QTransform>

namespace plenthorn {

namespace {

QPainterPath capsule(QPointF top, QPointF bottom, double width) {
    const double r = width / 2;
    QPainterPath p;
    // A rounded rect whose radius is half its width becomes a stadium whose end centres are top
    // and bottom. For example, width 0.1 from y -0.3 to 0.05 spans y -0.35 to 0.1.
    p.addRoundedRect(QRectF(top.x() - r, top.y() - r, width, bottom.y() - top.y() + width), r, r);
    return p;
}

// A raised hand seen from the palm, in ems: four fingers, a thumb at the left, a rounded palm.
QPainterPath raisedHand() {
    QPainterPath hand;
    hand.addRoundedRect(QRectF(-0.25, -0.08, 0.48, 0.5), 0.16, 0.16);
    const double tops[] = {-0.3, -0.4, -0.37, -0.27};
    for (int i = 0; i < 4; ++i) {
        // Fingers sit 0.118 em apart, from x -0.19 to 0.164; their differing tops shape the
        // fingertip line.
        const double x = -0.19 + 0.118 * i;
        hand = hand.united(capsule(QPointF(x, tops[i]), QPointF(x, 0.05), 0.105));
    }
    QPainterPath thumb = capsule(QPointF(0, -0.15), QPointF(0, 0.1), 0.11);
    thumb = QTransform().translate(-0.26, 0.12).rotate(-32).map(thumb);
    return hand.united(thumb).translated(0, -0.01);
}

// A tapering bar over a round dot.
QPainterPath exclamationMark() {
    QPainterPath mark;
    mark.moveTo(-0.085, -0.34);
    mark.cubicTo(-0.085, -0.44, 0.085, -0.44, 0.085, -0.34);
    mark.lineTo(0.055, 0.1);
    mark.cubicTo(0.05, 0.15, -0.05, 0.15, -0.055, 0.1);
    mark.closeSubpath();
    mark.addEllipse(QPointF(0, 0.29), 0.085, 0.085);
    return mark;
}

} // namespace

QPainterPath badgeSymbolPath(BadgeSymbol symbol, double pointSize) {
    static const QPainterPath hand = raisedHand();
    static const QPainterPath mark = exclamationMark();
    // Any value other than raisedHand gets the exclamation mark.
    const QPainterPath& em = symbol == BadgeSymbol::raisedHand ? hand : mark;
    return QTransform::fromScale(pointSize, pointSize).map(em);
}

} // namespace plenthorn
