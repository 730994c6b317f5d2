#include "menubar/menu_row_button.h"

#include "ui/control_style.h"
#include "ui/return_key.h"
#include "ui/system_colours.h"
#include "ui/system_symbol.h"
#include "ui/text_style.h"

#include <QKeyEvent>
#include <QPainter>

namespace plenthorn {

namespace {
constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 5;
constexpr double iconColumn = 18;
constexpr double iconSpacing = 8;
} // namespace

double MenuRowButtonStyle::fillOpacity(bool isPressed, bool isHovered) {
    return isPressed ? 0.14 : isHovered ? 0.08 : 0;
}

MenuRowButton::MenuRowButton(Symbol symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol) {
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus); // a click runs the command; Tab reaches it from the keyboard
    setFont(textFont(TextRole::body, font()));
}

QSize MenuRowButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int width = static_cast<int>(iconColumn + iconSpacing) + metrics.horizontalAdvance(text());
    return QSize(width + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding);
}

void MenuRowButton::enterEvent(QEnterEvent* event) {
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MenuRowButton::leaveEvent(QEvent* event) {
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// A row hidden under the pointer (the panel closes, the row goes away) hears no leave: it would come
// back highlighted wherever the pointer is by then.
void MenuRowButton::hideEvent(QHideEvent* event) {
    m_isHovered = false;
    QAbstractButton::hideEvent(event);
}

// A menu's item runs on Return too, not only on Space as a button does.
void MenuRowButton::keyPressEvent(QKeyEvent* event) {
    if (isPlainReturn(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MenuRowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (const double fill = MenuRowButtonStyle::fillOpacity(isDown(), m_isHovered); fill > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(systemColour::primary(*this, fill));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    if (hasFocus())
        paintFocusRing(p, QRectF(rect()), 6, palette());
    if (!isEnabled())
        p.setOpacity(0.4);
    const QRectF content =
        QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const double symbolSize = 14;
    const QPointF iconCentre(content.left() + iconColumn / 2, content.center().y());
    p.fillPath(systemSymbolPath(m_symbol, symbolSize).translated(iconCentre), systemColour::secondary(*this));
    p.setPen(systemColour::primary(*this));
    p.drawText(content.adjusted(iconColumn + iconSpacing, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace plenthorn
