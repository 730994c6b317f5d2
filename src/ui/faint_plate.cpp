/*
 * Fills the widget's rectangle with a borderless, antialiased rounded shape, with the corner
 * radius given at construction, and looks up its colour again on every paint.
 */
#include "ui/faint_plate.h"

#include "ui/system_colours.h"
#include "ui/text_style.h"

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
