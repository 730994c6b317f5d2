/*
 * Draws a symbol into a transparent square pixmap at a given logical size and device pixel ratio.
 * Each result is stored in QPixmapCache under its symbol, colour, size and ratio, so a repeated
 * request reuses the drawn pixmap. drawSymbol first tries the shared system symbol's path.
 * Otherwise it scales the painter so that a 20-unit box fills the pixmap and runs that symbol's
 * lambda from a static table. A symbol found in neither place yields a fully transparent pixmap.
 */
#include "windows/symbol_image.h"

#include "ui/system_symbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <functional>
#include <map>

namespace plenthorn {

namespace {

using Draw = std::function<void(QPainter&, const QColor&)>;

// Each draws in a 20 × 20 box.
void circleMark(QPainter& p, const QColor& c, const std::function<void(QPainter&)>& mark) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(1, 1, 18, 18));
    // Clear mode makes every later stroke erase the disc rather than paint on it, so the mark
    // shows whatever lies behind the pixmap. The black pen and brush only supply coverage, not
    // colour.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    // The mark runs while Clear mode is still set, so its lines become transparent holes in the
    // filled circle.
    mark(p);
}

const std::map<Symbol, Draw>& drawings() {
    // This function-local static is built once, on the first call, and every later call shares it.
    static const std::map<Symbol, Draw> table{
        {Symbol::checkmarkCircleFill,
         [](QPainter& p, const QColor& c) {
             circleMark(p, c, [](QPainter& q) {
                 q.drawPolyline(QPolygonF{{6, 10.5}, {9, 13.5}, {14.5, 7}});
             });
         }},
        {Symbol::exclamationmarkCircleFill,
         [](QPainter& p, const QColor& c) {
             circleMark(p, c, [](QPainter& q) {
                 q.drawLine(QPointF(10, 5.5), QPointF(10, 11));
                 q.drawPoint(QPointF(10, 14.5));
             });
         }},
        {Symbol::ellipsisCircle,
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 1.5));
             p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             for (double x : {6.0, 10.0, 14.0})
                 p.drawEllipse(QPointF(x, 10), 1.3, 1.3);
         }},
        {Symbol::checkmark,
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF{{3.5, 10.5}, {8, 15}, {16.5, 5}});
         }},
        {Symbol::squareFill,
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(2, 2, 16, 16), 3, 3);
         }},
        {Symbol::display2,
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 1.5));
             p.drawRoundedRect(QRectF(1, 4, 10, 8), 1.5, 1.5);
             p.drawRoundedRect(QRectF(9, 7, 10, 8), 1.5, 1.5);
         }},
        {Symbol::wifi,
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
             for (double r : {4.0, 8.0})
                 p.drawArc(QRectF(10 - r, 15 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
             p.drawPoint(QPointF(10, 15));
         }},
        {Symbol::battery75Percent,
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 1.3));
             p.drawRoundedRect(QRectF(1, 6, 16, 8), 2, 2);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(3, 8, 9, 4), 1, 1);
             p.drawRect(QRectF(17.5, 8.5, 1.5, 3));
         }},
        {Symbol::line3Horizontal,
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
             for (double y : {5.0, 10.0, 15.0})
                 p.drawLine(QPointF(3, y), QPointF(17, y));
         }},
    };
    return table;
}

QPixmap drawSymbol(Symbol symbol, const QColor& color, int size, qreal devicePixelRatio) {
    // The pixmap holds size × ratio device pixels but is painted in logical units. For example,
    // size 16 at ratio 2 gives 32 × 32 pixels addressed as 16 × 16.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (hasSystemSymbol(symbol)) {
        // The path is moved by half the size on each axis, so a path laid out about the origin
        // lands in the pixmap's centre.
        p.fillPath(systemSymbolPath(symbol, size).translated(size / 2.0, size / 2.0), color);
        return pixmap;
    }
    // The factor maps the 20-unit box onto the requested size. For example, size 30 gives a factor
    // of 1.5.
    p.scale(size / 20.0, size / 20.0);
    if (const auto found = drawings().find(symbol); found != drawings().end())
        found->second(p, color);
    return pixmap;
}

} // namespace

QPixmap symbolImage(Symbol symbol, const QColor& color, int size, qreal devicePixelRatio) {
    // The colour goes in as its ARGB value, so colours that differ only in alpha get separate
    // entries, as do different pixel ratios.
    const QString key = QStringLiteral("symbol:%1:%2:%3:%4")
                            .arg(static_cast<int>(symbol))
                            .arg(color.rgba(), 8, 16)
                            .arg(size)
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    // On a miss the pixmap is drawn and then inserted. It is returned whether or not the cache
    // keeps it.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = drawSymbol(symbol, color, size, devicePixelRatio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace plenthorn
