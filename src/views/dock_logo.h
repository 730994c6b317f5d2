#pragma once
// The application's logo, drawn live: a dark plate carrying a padlock whose body is a Dock bar with
// four app tiles. It mirrors the Dock: the bar swings to the Dock's edge, and the shackle is shut while
// the Dock is kept in place, with a click as it lands. This class holds the logo's geometry, state and
// animations (as pure functions of time on the executor's clock); `renderDockLogo` paints it.
// Design space: 1024 × 1024 units, origin top-left, y down; one unit is size / 1024 points.
#include "engine/dock_style.h"
#include "platform/lifetime.h"
#include "platform/task.h"
#include "ui/motion.h"

#include <QObject>
#include <QPainterPath>
#include <QTransform>

#include <array>
#include <optional>
#include <vector>

namespace plenthorn {

class DockLogo : public QObject {
    Q_OBJECT
public:
    // The animated value of the click: a scale about the edge's anchor and a dip toward the edge.
    struct Click {
        double scale = 1;
        double drop = 0; // points
    };
    // The glyph of tile `index`; any index above 2 is the star.
    struct Glyph {
        int index = 0;
        QPainterPath path(const QRectF& rect) const;
    };
    // The padlock shackle, an inverted U, scaled to the rectangle's width.
    struct Shackle {
        QPainterPath path(const QRectF& rect) const;
    };

    // The animated values at one instant.
    struct Pose {
        double angle = 0;    // of the lock group, degrees clockwise on screen
        double openness = 0; // 0 shut, 1 open; a spring passes 1 on the way
        std::array<double, 4> tileX{};
        Click click;
        DockEdge anchorEdge = DockEdge::bottom; // the edge the click dips toward
    };
    // Where the parts of a pose sit, in design units.
    struct Layout {
        QTransform logo;      // the click, applied to the plate and the lock group
        QTransform group;     // lock group space → logo space: the open drop, then the turn
        QPainterPath shackle; // group space, raised while open
        std::array<QPointF, 4> tileCentres{};
        double tileAngle = 0; // each tile turns by this about its centre, so that glyphs stay upright
        QPointF dot;
    };

    static constexpr double designSide = 1024;
    static constexpr QRectF plateRect{100, 100, 824, 824};
    static constexpr double plateRadius = 185;
    static constexpr QRectF barRect{197, 540, 630, 236};
    static constexpr double barRadius = 72;
    static constexpr double tileSide = 122;
    static constexpr double tileRadius = 27.45;
    static constexpr double tileY = 648;
    static constexpr double dotDiameter = 14;
    static constexpr double dotY = 732;
    static constexpr double openDrop = 48;     // of the group while open
    static constexpr double shackleRise = 110; // of the shackle within the group while open

    static double edgeAngle(DockEdge edge);
    static QPointF clickAnchor(DockEdge edge);
    static QPointF dropDirection(DockEdge edge);
    static double tileX(int index, DockEdge shownEdge);
    // Corners rounded with tangent arcs, starting between the last vertex and the first.
    static QPainterPath roundedPolygon(const std::vector<QPointF>& vertices, double radius);
    static Click clickAt(double elapsed, double size);
    static double clickDuration();
    static Pose restingPose(DockEdge edge, bool isLocked);
    static Layout layout(const Pose& pose, double size);

    // `executor` runs the swing and gives the animations their clock; it must outlive the logo.
    DockLogo(Executor& executor, DockEdge edge, bool isLocked, QObject* parent = nullptr);
    ~DockLogo() override;

    // Inputs. Changes animate; the values given to the constructor do not.
    void setEdge(DockEdge edge);
    void setLocked(bool isLocked);
    void setReduceMotion(bool on);
    DockEdge edge() const { return m_edge; }
    bool isLocked() const { return m_isLocked; }

    DockEdge shownEdge() const { return m_shownEdge; }
    bool isOpen() const { return m_isOpen; }
    bool isSwinging() const { return m_isSwinging; }
    int clicks() const { return m_clicks; }

    Executor& executor() const { return m_executor; }
    Pose poseAt(Instant t, double size) const;
    bool isAnimating(Instant t) const;

Q_SIGNALS:
    // State changed or an animation started: repaint, and keep repainting while isAnimating().
    void changed();

private:
    void setOpen(bool open);
    void swingTo(DockEdge edge);
    Async<void> runSwing(DockEdge edge, WeakLifetime alive);
    void showEdge(DockEdge edge, Motion motion);

    Executor& m_executor;
    DockEdge m_edge;
    bool m_isLocked;
    bool m_reduceMotion = false;
    DockEdge m_shownEdge;
    bool m_isOpen;
    bool m_isSwinging = false;
    bool m_wantsLocked;
    TaskHandle m_swing;
    int m_clicks = 0;
    std::optional<Instant> m_clickStart;
    Tween m_openness;
    Tween m_angle;
    std::array<Tween, 4> m_tileX;
    Lifetime m_lifetime;
};

} // namespace plenthorn
