/*
 * Shows a DockLogo as a fixed-size widget. The ticker polls the logo's isAnimating at the
 * executor's current time, and each `changed` signal kicks the ticker. Every paint renders a fresh
 * image of the pose at that instant.
 */
#include "views/dock_logo_view.h"

#include "ui/animation_ticker.h"
#include "views/dock_logo_painter.h"

#include <QPainter>

#include <cmath>

namespace plenthorn {

DockLogoView::DockLogoView(Executor& executor, DockEdge edge, bool isLocked, double size, QWidget* parent)
    : QWidget(parent), m_logo(executor, edge, isLocked), m_size(0),
      m_ticker(new AnimationTicker(this, [this] { return m_logo.isAnimating(m_logo.executor().now()); })) {
    connect(&m_logo, &DockLogo::changed, m_ticker, &AnimationTicker::kick);
    setSize(size);
}

void DockLogoView::setSize(double size) {
    if (size == m_size)
        return;
    m_size = size;
    // Points are rounded up to whole widget pixels. The logo itself is still drawn at the exact
    // fractional size.
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
    update();
}

void DockLogoView::paintEvent(QPaintEvent*) {
    const auto pose = m_logo.poseAt(m_logo.executor().now(), m_size);
    QPainter(this).drawImage(QPointF(0, 0), renderDockLogo(pose, m_size, devicePixelRatioF()));
}

} // namespace plenthorn
