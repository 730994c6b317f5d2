/*
 * Turns one DockLogo pose into a transparent image. renderDockLogo asks DockLogo::layout for the
 * transforms, then paints in design units: the plate under the click transform with its own
 * shadow, then the lock group under group-then-click, with one shadow shared by everything in the
 * group. Inside the group, the shackle is painted before the bar, so the bar covers the shackle's
 * flat leg ends. The helpers here only paint and keep no state, apart from the shackle's edge
 * band, which is built once and reused.
 */
#include "views/dock_logo_painter.h"

#include "ui/display_p3.h"
#include "ui/soft_shadow.h"
#include "views/inner_stroke.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

namespace plenthorn {

namespace {

using L = DockLogo;

struct TileColours {
    unsigned top;
    unsigned bottom;
};
// Top and bottom colours of each tile's vertical gradient, indexed by the tile's index 0 to 3.
constexpr std::array<TileColours, 4> tileColours{
    {{0x4DA3FF, 0x1D6FF2}, {0xFFC24D, 0xFF8F1F}, {0x5BE08F, 0x1FB45E}, {0xF07AB8, 0xD9468F}}};

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha));
}

QColor black(double alpha) {
    return QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha));
}

QLinearGradient vertical(double top, double bottom, const QColor& from, const QColor& to) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

void fillRoundedRect(QPainter& p, const QRectF& r, double radius, const QBrush& brush) {
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    p.fillPath(shape, brush);
}

void paintPlate(QPainter& p) {
    fillRoundedRect(
        p, L::plateRect, L::plateRadius,
        vertical(L::plateRect.top(), L::plateRect.bottom(), displayP3(0x26292F), displayP3(0x17191D)));
    strokeInside(p, L::plateRect, L::plateRadius, 3, white(0.09));
}

// The 3-wide band just inside the shut shackle's outline, darkened to give it an edge.
const QPainterPath& shackleEdgeBand() {
    // Built once, in design units. Intersecting the shut outline with a 6-wide stroke of that same
    // outline keeps only the half of the stroke that lies inside, which is a 3-wide band.
    static const QPainterPath band = [] {
        const QPainterPath shape = L::Shackle().path(QRectF(0, 0, L::designSide, L::designSide));
        QPainterPathStroker stroker;
        stroker.setWidth(6);
        return shape.intersected(stroker.createStroke(shape));
    }();
    return band;
}

void paintShackle(QPainter& p, const QPainterPath& shape, double rise) {
    // The gradient runs from the shackle's outer top (centreline top 272 less half the 80-wide
    // stroke, so 232) to its leg ends at 600. Shifting it up by `rise` keeps the shading fixed on
    // the shackle as it opens.
    QLinearGradient g(512, 232 - rise, 512, 600 - rise);
    g.setColorAt(0, displayP3(0xECEEF1));
    g.setColorAt(1, displayP3(0xB4BAC3));
    p.fillPath(shape, g);
    p.fillPath(shackleEdgeBand().translated(0, -rise), black(0.14));
}

void paintBar(QPainter& p) {
    fillRoundedRect(p, L::barRect, L::barRadius, displayP3(0x33373F));
    QLinearGradient border(0, L::barRect.top(), 0, L::barRect.bottom());
    border.setColorAt(0, white(0.32));
    border.setColorAt(0.6, white(0.08));
    border.setColorAt(1, white(0.05));
    strokeInside(p, L::barRect, L::barRadius, 3, border);
}

// Paints in a frame centred on the tile and turned by `angle`, so the tile, its glyph and its
// stroke all turn together about the centre.
void paintTile(QPainter& p, int index, QPointF centre, double angle, double unit) {
    const auto& colours = tileColours[static_cast<size_t>(index)];
    const double half = L::tileSide / 2;
    const QRectF r(-half, -half, L::tileSide, L::tileSide);
    p.save();
    p.translate(centre);
    p.rotate(angle);
    fillRoundedRect(p, r, L::tileRadius,
                    vertical(-half, half, displayP3(colours.top), displayP3(colours.bottom)));
    // The glyph's shadow blur and offset scale with `unit`, so they shrink and grow with the logo.
    paintWithShadow(p, Shadow{black(0.2), 2.5 * unit, QPointF(0, 2 * unit)},
                    [&](QPainter& q) { q.fillPath(L::Glyph{index}.path(r), white(0.96)); });
    strokeInside(p, r, L::tileRadius, 2, white(0.14));
    p.restore();
}

void paintLockGroup(QPainter& p, const L::Layout& layout, double openness, double unit) {
    paintShackle(p, layout.shackle, L::shackleRise * openness);
    paintBar(p);
    for (int i = 0; i < 4; ++i)
        paintTile(p, i, layout.tileCentres[static_cast<size_t>(i)], layout.tileAngle, unit);
    p.setPen(Qt::NoPen);
    p.setBrush(white(0.8));
    p.drawEllipse(layout.dot, L::dotDiameter / 2, L::dotDiameter / 2);
}

} // namespace

QImage renderDockLogo(const DockLogo::Pose& pose, double size, qreal devicePixelRatio) {
    // The pixel side is rounded up. Setting the ratio lets the painter work in points. Example:
    // size 40 at ratio 2 gives 80 × 80 pixels.
    const int side = static_cast<int>(std::ceil(size * devicePixelRatio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    const double unit = size / L::designSide;
    const L::Layout layout = L::layout(pose, size);
    // Qt applies the left transform first: the click, in design space, and then the scaling of
    // design units to points.
    const QTransform design = layout.logo * QTransform::fromScale(unit, unit);

    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setWorldTransform(design);
    paintWithShadow(p, Shadow{black(0.3), 12 * unit, QPointF(0, 10 * unit)}, paintPlate);
    // Group space goes first to logo space and then through the click and scale, so the lock
    // turns, drops and clicks with the plate.
    p.setWorldTransform(layout.group * design);
    paintWithShadow(p, Shadow{black(0.45), 14 * unit, QPointF(0, 14 * unit)},
                    [&](QPainter& q) { paintLockGroup(q, layout, pose.openness, unit); });
    return image;
}

} // namespace plenthorn
