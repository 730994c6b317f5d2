#pragma once
// A white symbol centred on a rounded tile filled with a soft gradient of one colour: the icon of a
// notice card and of each settings sidebar row (SidebarIcon, 18 × 18 points).
#include "ui/system_symbol.h"
#include "ui/text_style.h"

#include <QColor>
#include <QWidget>

#include <variant>

class QPainter;

namespace plenthorn {

struct SymbolTileLook {
    double side;       // points
    double radius;     // corner radius, points
    double symbolSize; // point size of the symbol
};

void paintSymbolTile(QPainter& painter, const QRectF& rect, Symbol symbol, const QColor& colour,
                     const SymbolTileLook& look);

class SymbolTile : public QWidget {
    Q_OBJECT
public:
    SymbolTile(Symbol symbol, QColor colour, SymbolTileLook look, QWidget* parent = nullptr);
    Symbol symbol() const { return m_symbol; }
    const QColor& colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol m_symbol;
    QColor m_colour;
    SymbolTileLook m_look;
};

// A lone symbol in one colour, in a square of its point size: a fixed colour, or a text colour taken
// from the palette when painted, so it follows a theme switch.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(Symbol symbol, double pointSize, QColor colour, QWidget* parent = nullptr);
    SymbolView(Symbol symbol, double pointSize, TextColour colour, QWidget* parent = nullptr);
    Symbol symbol() const { return m_symbol; }
    // The colour it paints in now.
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitSize();

    Symbol m_symbol;
    double m_pointSize;
    std::variant<QColor, TextColour> m_colour;
};

class SidebarIcon : public SymbolTile {
    Q_OBJECT
public:
    SidebarIcon(Symbol symbol, QColor colour, QWidget* parent = nullptr);
    // As a QIcon for list rows, drawn at each requested size.
    static QIcon icon(Symbol symbol, const QColor& colour);
};

} // namespace plenthorn
