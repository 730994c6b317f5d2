#pragma once
// A command row of the menu panel: full width, the symbol in the secondary colour in an 18-point
// column, then the title; a rounded highlight while hovered (0.08) or pressed (0.14). The whole row
// takes clicks, its empty parts included; with the focus, Space, Return or Enter runs it.
#include "ui/system_symbol.h"

#include <QAbstractButton>

namespace plenthorn {

struct MenuRowButtonStyle {
    // Opacity of the primary colour behind the row; pressing wins over hovering.
    static double fillOpacity(bool isPressed, bool isHovered);
};

class MenuRowButton : public QAbstractButton {
    Q_OBJECT
public:
    MenuRowButton(Symbol symbol, const QString& title, QWidget* parent = nullptr);
    Symbol symbol() const { return m_symbol; }
    bool isHovered() const { return m_isHovered; }
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol m_symbol;
    bool m_isHovered = false;
};

} // namespace plenthorn
