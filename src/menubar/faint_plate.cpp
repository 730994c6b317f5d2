/*
 * Paints the widget as a rounded plate with no outline, filled with the primary system colour at
 * 0.045 and rounded by m_cornerRadius.
 */
#include "menubar/faint_plate.h"

#include "menubar/system_colours.h"
#include "menubar/text_style.h"

#include <QPainter>

namespace plenthorn {

void FaintPlate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(systemColour::primary(*this, 0.045));
    p.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
}

} // namespace plenthorn
