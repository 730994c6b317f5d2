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
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    mark(p);
}

const std::map<QString, Draw>& drawings() {
    static const std::map<QString, Draw> table{
        {"checkmark.circle.fill",
         [](QPainter& p, const QColor& c) {
             circleMark(p, c, [](QPainter& q) {
                 q.drawPolyline(QPolygonF{{6, 10.5}, {9, 13.5}, {14.5, 7}});
             });
         }},
        {"exclamationmark.circle.fill",
         [](QPainter& p, const QColor& c) {
             circleMark(p, c, [](QPainter& q) {
                 q.drawLine(QPointF(10, 5.5), QPointF(10, 11));
                 q.drawPoint(QPointF(10, 14.5));
             });
         }},
        {"ellipsis.circle",
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 1.5));
             p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             for (double x : {6.0, 10.0, 14.0})
                 p.drawEllipse(QPointF(x, 10), 1.3, 1.3);
         }},
        {"info",
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(10, 9), QPointF(10, 16));
             p.drawPoint(QPointF(10, 4.5));
         }},
        {"checkmark",
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF{{3.5, 10.5}, {8, 15}, {16.5, 5}});
         }},
        {"square.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(2, 2, 16, 16), 3, 3);
         }},
        {"display.2",
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 1.5));
             p.drawRoundedRect(QRectF(1, 4, 10, 8), 1.5, 1.5);
             p.drawRoundedRect(QRectF(9, 7, 10, 8), 1.5, 1.5);
         }},
        {"power",
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
             p.drawArc(QRectF(3, 4, 14, 14), 120 * 16, -240 * 16);
             p.drawLine(QPointF(10, 2), QPointF(10, 9));
         }},
        {"wifi",
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
             for (double r : {4.0, 8.0})
                 p.drawArc(QRectF(10 - r, 15 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
             p.drawPoint(QPointF(10, 15));
         }},
        {"battery.75percent",
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 1.3));
             p.drawRoundedRect(QRectF(1, 6, 16, 8), 2, 2);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(3, 8, 9, 4), 1, 1);
             p.drawRect(QRectF(17.5, 8.5, 1.5, 3));
         }},
        {"line.3.horizontal",
         [](QPainter& p, const QColor& c) {
             p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
             for (double y : {5.0, 10.0, 15.0})
                 p.drawLine(QPointF(3, y), QPointF(17, y));
         }},
    };
    return table;
}

QPixmap drawSymbol(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (hasSystemSymbol(name)) {
        p.fillPath(systemSymbolPath(name, size).translated(size / 2.0, size / 2.0), color);
        return pixmap;
    }
    p.scale(size / 20.0, size / 20.0);
    const auto found = drawings().find(name);
    if (found != drawings().end()) {
        found->second(p, color);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(2, 2, 16, 16));
    }
    return pixmap;
}

} // namespace

QPixmap symbolImage(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    const QString key = QStringLiteral("symbol:%1:%2:%3:%4")
                            .arg(name)
                            .arg(color.rgba(), 8, 16)
                            .arg(size)
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = drawSymbol(name, color, size, devicePixelRatio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace plenthorn
