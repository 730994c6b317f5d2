/*
 * Draws symbols from systemSymbolPath in three ways. paintSymbolTile fills a rounded gradient tile
 * and puts a white symbol at its centre, which SymbolTile and SidebarIcon paint inside fixed-size
 * widgets. SymbolView paints a bare symbol in a square sized from its point size, resolving a
 * TextColour through the current palette at each paint. SidebarIcon::icon renders the sidebar look
 * into 1× and 2× pixmaps for a QIcon.
 */
#include "ui/symbol_tile.h"

#include "ui/system_colours.h"
#include "ui/system_symbol.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace plenthorn {

namespace {
constexpr SymbolTileLook sidebarLook{18, 5, 9.5};
}

void paintSymbolTile(QPainter& p, const QRectF& rect, Symbol symbol, const QColor& colour,
                     const SymbolTileLook& look) {
    // The painter belongs to the caller, so save and restore hand back its antialiasing, pen and
    // brush as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(systemColour::softGradient(colour, rect));
    p.drawRoundedRect(rect, look.radius, look.radius);
    // Semibold: the drawn symbols have one weight, so a hairline outline thickens them a little.
    const QPainterPath path = systemSymbolPath(symbol, look.symbolSize).translated(rect.center());
    // The outline width scales with the symbol: 0.02 × 17 gives 0.34 for a notice tile, and 0.02 ×
    // 9.5 gives 0.19 in the sidebar.
    p.setPen(QPen(Qt::white, look.symbolSize * 0.02));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.restore();
}

SymbolTile::SymbolTile(Symbol symbol, QColor colour, SymbolTileLook look, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_colour(colour), m_look(look) {
    // The side is truncated to whole pixels, so a fractional side loses its fraction.
    setFixedSize(static_cast<int>(look.side), static_cast<int>(look.side));
}

void SymbolTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintSymbolTile(p, QRectF(0, 0, m_look.side, m_look.side), m_symbol, m_colour, m_look);
}

SymbolView::SymbolView(Symbol symbol, double pointSize, QColor colour, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_pointSize(pointSize), m_colour(colour) {
    fitSize();
}

SymbolView::SymbolView(Symbol symbol, double pointSize, TextColour colour, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_pointSize(pointSize), m_colour(colour) {
    fitSize();
}

void SymbolView::fitSize() {
    // The square is the point size plus 10%, rounded up: 17 pt gives ceil(18.7) = 19.
    const int side = static_cast<int>(std::ceil(m_pointSize * 1.1));
    setFixedSize(side, side);
}

QColor SymbolView::colour() const {
    if (const auto* fixed = std::get_if<QColor>(&m_colour))
        return *fixed;
    // A text colour uses the disabled group while the widget is disabled, so it dims with it.
    return textColour(palette(), std::get<TextColour>(m_colour),
                      isEnabled() ? QPalette::Active : QPalette::Disabled);
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(systemSymbolPath(m_symbol, m_pointSize).translated(QRectF(rect()).center()), colour());
}

SidebarIcon::SidebarIcon(Symbol symbol, QColor colour, QWidget* parent)
    : SymbolTile(symbol, colour, sidebarLook, parent) {}

QIcon SidebarIcon::icon(Symbol symbol, const QColor& colour) {
    QIcon icon;
    // Each pixmap has side × ratio device pixels (18, then 36). Its pixel ratio lets the same
    // 18-point coordinates fill it.
    for (const qreal ratio : {1.0, 2.0}) {
        const int side = static_cast<int>(sidebarLook.side * ratio);
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(ratio);
        QPainter p(&pixmap);
        paintSymbolTile(p, QRectF(0, 0, sidebarLook.side, sidebarLook.side), symbol, colour, sidebarLook);
        // Painting is finished before the pixmap goes to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace plenthorn
