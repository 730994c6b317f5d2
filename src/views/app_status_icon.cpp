/*
 * Paints the status icon by drawing the rendered logo and then an optional badge, both sampled
 * from the state at one instant. Status changes go to the state and the DockLogo, then kick the
 * AnimationTicker. While its predicate reports either one animating, the ticker keeps the widget
 * repainting; logo changes kick it as well. paintEvent draws renderAt at the executor's current
 * time, so any instant can also be rendered on its own.
 */
#include "views/app_status_icon.h"

#include "ui/animation_ticker.h"
#include "ui/hidden_from_accessibility.h"
#include "ui/soft_shadow.h"
#include "ui/system_colours.h"
#include "views/dock_logo_painter.h"
#include "views/image_effects.h"

#include <QPainter>

#include <cmath>

namespace plenthorn {

namespace {

const QColor systemOrange(255, 149, 0); // the platform's standard orange, sRGB

void paintBadge(QPainter& p, const StatusIconFrame::Badge& badge, double size, const QColor& accent) {
    // The disc is 0.42 of the icon size and is pushed past the bottom-right corner. At size 40: d
    // = 16.8, the disc spans 26.8 to 43.6 across and 24.0 to 40.8 down, inside the 46-pixel
    // widget.
    const double d = 0.42 * size;
    const QRectF rect(size - d + 0.04 * size, size - d + 0.02 * size, d, d);
    const QPointF c = rect.center();
    const auto tint = [&](BadgeTint t) { return t == BadgeTint::accent ? accent : systemOrange; };
    // Mixes the previous and current tints by tintMix, so a change of badge fades its colour.
    const QColor colour = systemColour::mixed(tint(badge.fromTint), tint(badge.tint), badge.tintMix);
    p.save();
    p.setOpacity(badge.opacity);
    // Scales about the disc centre, so the badge grows in place.
    p.translate(c);
    p.scale(badge.scale, badge.scale);
    p.translate(-c);
    paintWithShadow(p, Shadow{QColor(0, 0, 0, 51), 1.5, QPointF(0, 0.5)}, [&](QPainter& q) {
        QLinearGradient fill(0, rect.top(), 0, rect.bottom()); // a soft gradient of the one colour
        fill.setColorAt(0, colour.lighter(118));
        fill.setColorAt(1, colour);
        q.setPen(Qt::NoPen);
        q.setBrush(fill);
        q.drawEllipse(rect);
        q.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9f), 1.25));
        q.setBrush(Qt::NoBrush);
        // The ring is inset by half its 1.25 pen width, so it stays inside the disc.
        q.drawEllipse(rect.adjusted(0.625, 0.625, -0.625, -0.625));
        for (const auto& layer : badge.symbols) {
            // Each symbol is half the disc's diameter, moved down by offset × d and drawn at its
            // own opacity.
            const QPainterPath symbol = badgeSymbolPath(layer.symbol, 0.5 * d);
            q.fillPath(symbol.translated(c + QPointF(0, layer.offset * d)),
                       QColor::fromRgbF(1, 1, 1, static_cast<float>(layer.opacity)));
        }
    });
    p.restore();
}

} // namespace

AppStatusIcon::AppStatusIcon(Executor& executor, TholmStatus status, DockEdge edge, double size,
                             QWidget* parent)
    : QWidget(parent), m_executor(executor), m_logo(executor, edge, status == TholmStatus::tholmed),
      m_state(status), m_ticker(new AnimationTicker(this, [this] {
          const Instant now = m_executor.now();
          return m_state.isAnimating(now) || m_logo.isAnimating(now);
      })) {
    hideFromAccessibility(*this);
    connect(&m_logo, &DockLogo::changed, m_ticker, &AnimationTicker::kick);
    // m_size starts at 0, so any nonzero size passes setSize's equality check and fixes the widget
    // size.
    setSize(size);
}

void AppStatusIcon::setStatus(TholmStatus status) {
    // The state returns false for an unchanged status, so the logo and ticker are left alone.
    if (!m_state.setStatus(status, m_executor.now()))
        return;
    m_logo.setLocked(status == TholmStatus::tholmed);
    m_ticker->kick();
}

void AppStatusIcon::setEdge(DockEdge edge) {
    m_logo.setEdge(edge);
}

void AppStatusIcon::setReduceMotion(bool on) {
    m_logo.setReduceMotion(on);
}

void AppStatusIcon::followReduceMotion(const ReduceMotionSetting& setting, NotificationCenter& center) {
    setReduceMotion(setting.shouldReduceMotion());
    // The subscription is kept in a member, so the observer lives as long as the icon does.
    m_reduceMotionChanges =
        center.observe(notifications::accessibilityDisplayOptionsDidChange,
                       [this, &setting] { setReduceMotion(setting.shouldReduceMotion()); });
}

void AppStatusIcon::setSize(double size) {
    if (size == m_size)
        return;
    m_size = size;
    // For example, size 40 gives 40 + 5.4 = 45.4, rounded up to 46.
    const int side = static_cast<int>(std::ceil(size + overhang(size)));
    setFixedSize(side, side);
    update();
}

double AppStatusIcon::overhang(double size) {
    return 0.06 * size + 3;
}

QImage AppStatusIcon::renderAt(Instant t, qreal devicePixelRatio) const {
    // In device pixels; for example, 45.4 × 2 = 90.8 rounds up to 91. The image's device pixel
    // ratio lets the drawing below use logical units.
    const int side = static_cast<int>(std::ceil((m_size + overhang(m_size)) * devicePixelRatio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    const StatusIconFrame frame = m_state.frameAt(t);
    QImage logo = renderDockLogo(m_logo.poseAt(t, m_size), m_size, devicePixelRatio);
    desaturate(logo, frame.saturation);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setOpacity(frame.opacity);
    p.drawImage(QPointF(0, 0), logo);
    // The opacity is reset before the badge, so the grey state's dimming applies to the logo only.
    p.setOpacity(1);
    if (frame.badge)
        paintBadge(p, *frame.badge, m_size, palette().color(QPalette::Highlight)); // the accent colour here
    return image;
}

void AppStatusIcon::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(QPointF(0, 0), renderAt(m_executor.now(), devicePixelRatioF()));
}

} // namespace plenthorn
