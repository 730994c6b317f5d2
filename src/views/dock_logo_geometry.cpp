// The logo's shapes and where its parts sit for a pose.
#include "views/dock_logo.h"

#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

namespace plenthorn {

namespace {

constexpr double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

QPointF unit(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : v;
}

// Qt's arc angles: degrees, counter-clockwise on screen from 3 o'clock.
double arcAngle(QPointF centre, QPointF p) {
    return degrees(std::atan2(centre.y() - p.y(), p.x() - centre.x()));
}

// From the current point, the corner at `corner` toward `next`, rounded with `radius`.
void addTangentArc(QPainterPath& path, QPointF corner, QPointF next, double radius) {
    const QPointF u1 = unit(path.currentPosition() - corner);
    const QPointF u2 = unit(next - corner);
    const double half = std::acos(std::clamp(QPointF::dotProduct(u1, u2), -1.0, 1.0)) / 2;
    if (half <= 0 || half >= std::numbers::pi / 2) {
        path.lineTo(corner);
        return;
    }
    const QPointF centre = corner + unit(u1 + u2) * (radius / std::sin(half));
    const QPointF start = corner + u1 * (radius / std::tan(half));
    const QPointF end = corner + u2 * (radius / std::tan(half));
    const double from = arcAngle(centre, start);
    double sweep = arcAngle(centre, end) - from;
    sweep = std::remainder(sweep, 360.0);
    path.lineTo(start);
    path.arcTo(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), from, sweep);
}

QPainterPath star(QPointF c, double w) {
    const double r = 0.28 * w;
    const std::array<QPointF, 4> tips{c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r),
                                      c + QPointF(-r, 0)};
    QPainterPath path(tips[0]);
    for (size_t i = 0; i < tips.size(); ++i) {
        const QPointF to = tips[(i + 1) % tips.size()];
        path.quadTo(c + 0.3 * ((tips[i] + to) / 2 - c), to);
    }
    path.closeSubpath();
    return path;
}

// Both tracks of the click start from (scale 1, drop 0): a hold while the shackle falls, a dip, then
// springs back.
std::array<Keyframe, 4> clickScaleTrack() {
    using K = Keyframe::Kind;
    return {Keyframe{K::cubic, 1.0, 0.12}, Keyframe{K::cubic, 0.92, 0.08},
            Keyframe{K::spring, 1.04, 0.16, Motion::springWithBounce(0.5, 0.15)},
            Keyframe{K::spring, 1.0, 0.3, Motion::springWithBounce(0.5, 0.3)}};
}

std::array<Keyframe, 3> clickDropTrack(double size) {
    using K = Keyframe::Kind;
    return {Keyframe{K::cubic, 0, 0.12}, Keyframe{K::cubic, 0.035 * size, 0.08},
            Keyframe{K::spring, 0, 0.4, Motion::springWithBounce(0.5, 0.3)}};
}

} // namespace

double DockLogo::edgeAngle(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return 90;
    case DockEdge::bottom:
        return 0;
    case DockEdge::right:
        return -90;
    }
    return 0;
}

QPointF DockLogo::clickAnchor(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return {0, designSide / 2};
    case DockEdge::bottom:
        return {designSide / 2, designSide};
    case DockEdge::right:
        return {designSide, designSide / 2};
    }
    return {};
}

QPointF DockLogo::dropDirection(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return {-1, 0};
    case DockEdge::bottom:
        return {0, 1};
    case DockEdge::right:
        return {1, 0};
    }
    return {};
}

double DockLogo::tileX(int index, DockEdge shownEdge) {
    const int j = shownEdge == DockEdge::right ? 3 - index : index;
    return 302 + 140 * j;
}

QPainterPath DockLogo::roundedPolygon(const std::vector<QPointF>& vertices, double radius) {
    QPainterPath path;
    if (vertices.size() < 3)
        return path;
    path.moveTo((vertices.back() + vertices.front()) / 2);
    for (size_t i = 0; i < vertices.size(); ++i)
        addTangentArc(path, vertices[i], vertices[(i + 1) % vertices.size()], radius);
    path.closeSubpath();
    return path;
}

QPainterPath DockLogo::Glyph::path(const QRectF& rect) const {
    const double w = rect.width();
    const QPointF c = rect.center();
    switch (index) {
    case 0: {
        QPainterPath circle;
        circle.addEllipse(c, 0.21 * w, 0.21 * w);
        return circle;
    }
    case 1:
        return roundedPolygon(
            {c + QPointF(0, -0.26 * w), c + QPointF(0.275 * w, 0.21 * w), c + QPointF(-0.275 * w, 0.21 * w)},
            0.065 * w);
    case 2:
        return roundedPolygon({c + QPointF(0, -0.26 * w), c + QPointF(0.26 * w, 0), c + QPointF(0, 0.26 * w),
                               c + QPointF(-0.26 * w, 0)},
                              0.07 * w);
    default:
        return star(c, w);
    }
}

QPainterPath DockLogo::Shackle::path(const QRectF& rect) const {
    QPainterPath line(QPointF(347, 600));
    line.lineTo(347, 437);
    line.arcTo(QRectF(347, 272, 330, 330), 180, -180); // over the top through (512, 272)
    line.lineTo(677, 600);
    QPainterPathStroker stroker;
    stroker.setWidth(80);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath outline = stroker.createStroke(line).simplified();
    const double scale = rect.width() / designSide;
    return QTransform(scale, 0, 0, scale, rect.x(), rect.y()).map(outline);
}

DockLogo::Pose DockLogo::restingPose(DockEdge edge, bool isLocked) {
    Pose pose;
    pose.angle = edgeAngle(edge);
    pose.openness = isLocked ? 0 : 1;
    for (int i = 0; i < 4; ++i)
        pose.tileX[static_cast<size_t>(i)] = tileX(i, edge);
    pose.anchorEdge = edge;
    return pose;
}

DockLogo::Layout DockLogo::layout(const Pose& pose, double size) {
    Layout l;
    const QPointF anchor = clickAnchor(pose.anchorEdge);
    const QPointF drop = dropDirection(pose.anchorEdge) * (pose.click.drop * designSide / size);
    l.logo = QTransform::fromTranslate(-anchor.x(), -anchor.y()) *
             QTransform::fromScale(pose.click.scale, pose.click.scale) *
             QTransform::fromTranslate(anchor.x() + drop.x(), anchor.y() + drop.y());
    const double c = designSide / 2;
    l.group = QTransform::fromTranslate(0, openDrop * pose.openness) * QTransform::fromTranslate(-c, -c) *
              QTransform().rotate(pose.angle) * QTransform::fromTranslate(c, c);
    l.shackle =
        Shackle().path(QRectF(0, 0, designSide, designSide)).translated(0, -shackleRise * pose.openness);
    for (size_t i = 0; i < 4; ++i)
        l.tileCentres[i] = QPointF(pose.tileX[i], tileY);
    l.tileAngle = -pose.angle;
    l.dot = QPointF(pose.tileX[0], dotY);
    return l;
}

DockLogo::Click DockLogo::clickAt(double elapsed, double size) {
    return Click{keyframeValue(1, clickScaleTrack(), elapsed),
                 keyframeValue(0, clickDropTrack(size), elapsed)};
}

double DockLogo::clickDuration() {
    return std::max(keyframeDuration(clickScaleTrack()), keyframeDuration(clickDropTrack(1)));
}

} // namespace plenthorn
