/*
 * Draws the trash symbol into a 64 × 64 transparent image from two fixed paths: the can's tapering
 * body, and the lid with its handle, both in a light ink. The full and empty forms differ only in
 * how the body and its three grooves are painted.
 */
#include "views/trash_symbol.h"

#include <QPainter>
#include <QPainterPath>

namespace plenthorn {

namespace {

constexpr int side = 64;

QPainterPath canBody() {
    QPainterPath body;
    body.moveTo(16, 20);
    body.lineTo(48, 20);
    body.lineTo(45, 56);
    body.quadTo(44.6, 59, 41.5, 59);
    body.lineTo(22.5, 59);
    body.quadTo(19.4, 59, 19, 56);
    body.closeSubpath();
    return body;
}

QPainterPath lid() {
    QPainterPath lid;
    lid.addRoundedRect(QRectF(11, 13, 42, 5), 2.5, 2.5);
    lid.addRoundedRect(QRectF(25, 7, 14, 7), 2.5, 2.5);
    return lid;
}

} // namespace

QImage trashSymbolImage(bool full) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(236, 236, 240);
    p.fillPath(lid(), ink);
    QPen pen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Full: the body is filled and the grooves are drawn in translucent black over it. Empty: the
    // body is outlined with the 4-wide ink pen and the grooves stay in ink.
    if (full) {
        p.fillPath(canBody(), ink);
        pen.setColor(QColor(0, 0, 0, 90)); // the grooves, cut into the filled can
    }
    p.setPen(pen);
    if (!full)
        p.drawPath(canBody());
    // Makes the grooves thinner than the outline.
    pen.setWidthF(3);
    p.setPen(pen);
    for (const double x : {26.0, 32.0, 38.0})
        p.drawLine(QPointF(x, 28), QPointF(x, 51));
    return image;
}

} // namespace plenthorn
