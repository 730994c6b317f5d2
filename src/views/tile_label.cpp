/*
 * Paints a display tile's name badge. fitLine sizes each line of text, and paintTileLabel stacks
 * the name and an optional warning line in a pill centred on the tile. warningSymbolPath supplies
 * the triangle drawn at the start of the warning line. All sizes come from the density's metrics,
 * and nothing is drawn when those metrics have no label.
 */
#include "views/tile_label.h"

#include "ui/soft_shadow.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace plenthorn {

namespace {

// Space kept clear between each tile edge and the capsule, on top of the density's own label
// padding.
constexpr double outerPadding = 6;
constexpr double lineSpacing = 3;
constexpr double symbolSpacing = 3;

// A font whose em is `size` points on the painter's device.
QFont fontOfSize(double size, QFont::Weight weight, const QPaintDevice* device) {
    QFont font;
    // Dividing by the device's logical DPI over 72 makes the em `size` logical pixels on that
    // device whatever its DPI; at 96 DPI a size of 12 becomes a 9-point font.
    font.setPointSizeF(size * 72.0 / device->logicalDpiY());
    font.setWeight(weight);
    return font;
}

// One line of text at the largest size from `size` down to `minimumScale` × size that fits
// `maxWidth`, elided if even that does not fit.
struct FittedLine {
    QFont font;
    QString text;
    QSizeF size;
};

// `reserved` is width the caller needs beside the text, here the warning symbol and its gap. It
// counts toward the fit and is added back into the returned width. Example: size 13, natural width
// 200 and maxWidth 160 give a scale of max(0.75, 0.8) = 0.8, so size 10.4. A natural width of 260
// would clamp at 0.75 and leave the rest to the ellipsis.
FittedLine fitLine(const QString& text, double size, double minimumScale, QFont::Weight weight,
                   double maxWidth, double reserved, const QPaintDevice* device) {
    QFont font = fontOfSize(size, weight, device);
    const double natural = QFontMetricsF(font, device).horizontalAdvance(text) + reserved;
    if (natural > maxWidth)
        font = fontOfSize(size * std::max(minimumScale, maxWidth / natural), weight, device);
    const QFontMetricsF metrics(font, device);
    // Elided against the width left after the reservation, clamped at zero so that a reservation
    // wider than the space never asks for a negative width.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, maxWidth - reserved));
    return {font, shown, QSizeF(metrics.horizontalAdvance(shown) + reserved, metrics.height())};
}

QString warningText() {
    return QCoreApplication::translate("DisplayTile", "The Dock can’t be placed on this display");
}

} // namespace

// The corners are rounded by stroking the triangle with a round-joined pen of width r and uniting
// that stroke with the fill. The bar and dot are then subtracted so they show through. At size 10,
// r is 1.2 and the bar 1.3 wide.
QPainterPath warningSymbolPath(double size) {
    QPainterPath triangle;
    const double r = 0.12 * size;
    triangle.moveTo(size / 2, 0.04 * size);
    triangle.lineTo(size - r / 2, 0.92 * size);
    triangle.lineTo(r / 2, 0.92 * size);
    triangle.closeSubpath();
    QPainterPath mark;
    const double w = 0.13 * size;
    mark.addRoundedRect(QRectF(size / 2 - w / 2, 0.32 * size, w, 0.32 * size), w / 2, w / 2);
    mark.addEllipse(QPointF(size / 2, 0.77 * size), w / 1.6, w / 1.6);
    QPainterPath rounded = QPainterPathStroker(QPen(Qt::black, r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin))
                               .createStroke(triangle)
                               .united(triangle);
    return rounded.subtracted(mark);
}

void paintTileLabel(QPainter& p, QSizeF tileSize, const QString& name, bool showsWarning,
                    ArrangementDensity density) {
    const DensityMetrics& m = metrics(density);
    if (!m.hasLabel)
        return;
    const QPaintDevice* device = p.device();
    // Width left for text inside both paddings, never negative for a very small tile.
    const double maxWidth = std::max(0.0, tileSize.width() - 2 * outerPadding - 2 * m.labelPaddingX);
    const FittedLine title = fitLine(name, m.labelFontSize, 0.75, QFont::DemiBold, maxWidth, 0, device);
    std::optional<FittedLine> warning;
    double symbolSize = 0;
    // The warning needs both the caller's flag and a density that shows warnings. Its line starts
    // at a fixed size of 10 and may shrink to 0.7 of that.
    if (showsWarning && m.warnsWhenUnavailable) {
        symbolSize = 10;
        warning =
            fitLine(warningText(), 10, 0.7, QFont::Medium, maxWidth, symbolSize + symbolSpacing, device);
    }
    const double contentWidth = std::max(title.size.width(), warning ? warning->size.width() : 0.0);
    const double contentHeight = title.size.height() + (warning ? lineSpacing + warning->size.height() : 0.0);
    // The capsule wraps the wider of the two lines plus padding; a radius of half its height makes
    // the ends fully round.
    QRectF capsule(0, 0, contentWidth + 2 * m.labelPaddingX, contentHeight + 2 * m.labelPaddingY);
    capsule.moveCenter(QPointF(tileSize.width() / 2, tileSize.height() / 2));
    const Shadow shadow{QColor::fromRgbF(0, 0, 0, 0.25f), 2, QPointF(0, 1)};
    paintWithShadow(p, shadow, [&](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        const double radius = capsule.height() / 2;
        QPainterPath path;
        path.addRoundedRect(capsule, radius, radius);
        q.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.32f));
        q.setPen(Qt::white);
        double y = capsule.top() + m.labelPaddingY;
        // Each line is centred on the capsule. `leading` moves the text right within that centred
        // width, and the returned left edge is where the symbol goes.
        const auto drawLine = [&](const FittedLine& line, double leading) {
            const double x = capsule.center().x() - line.size.width() / 2;
            q.setFont(line.font);
            q.drawText(QRectF(x + leading, y, line.size.width() - leading, line.size.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.text);
            return x;
        };
        drawLine(title, 0);
        if (!warning)
            return;
        y += title.size.height() + lineSpacing;
        const double x = drawLine(*warning, symbolSize + symbolSpacing);
        // Centres the symbol vertically on the warning line's height.
        const double symbolTop = y + (warning->size.height() - symbolSize) / 2;
        q.fillPath(warningSymbolPath(symbolSize).translated(x, symbolTop), Qt::white);
    });
}

} // namespace plenthorn
