#pragma once
// The geometry of keeping the Dock on one display: the free stretches of a display's Dock edge,
// the point that summons the Dock there, the strips of the other displays' Dock edges that must be
// guarded, and the correction that moves a pointer off such a strip. Pure functions of their
// arguments, in global display coordinates (origin top-left of the main display, y down).
#include "engine/dock_style.h"
#include "platform/geometry.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace plenthorn {

// A closed range along an edge: x for the bottom edge, y for the left and right edges.
struct Interval {
    double lower = 0;
    double upper = 0;
    friend bool operator==(const Interval&, const Interval&) = default;
};

// One guarded strip on a display's Dock edge.
struct GuardZone {
    DockEdge edge = DockEdge::bottom;
    Rect displayFrame;
    Interval span;
    friend bool operator==(const GuardZone&, const GuardZone&) = default;
};

// The guarded strips in order; the first zone that matches a location decides its correction.
// Built outside any lock and then only read, so the event-tap thread can scan it.
struct GuardPlan {
    std::vector<GuardZone> zones;

    static GuardPlan empty() { return {}; }

    // Stretches of `frame`'s edge of at least 1 point that no frame of `others` touches (within
    // 1 point across the edge), ascending along the edge.
    static std::vector<Interval> freeIntervals(DockEdge edge, std::span<const Rect> others,
                                               const Rect& frame);
    // The point on the display's outermost line at the middle of its edge, or none when that
    // middle is not strictly inside a free interval.
    static std::optional<Point> summonPoint(DockEdge edge, std::span<const Rect> others, const Rect& frame);
    // The guarded strips of every display but the Dock's (all of them without an index), by display
    // in list order and ascending along the edge; ends next to an active hot corner are left free.
    static std::vector<GuardZone> makeZones(std::span<const Rect> frames,
                                            std::optional<std::size_t> dockIndex, DockEdge edge,
                                            ScreenCornerSet hotCorners);

    // The location moved one point off the first strip it lies on, or none when it lies on no strip.
    // Runs on the event-tap thread under the plan's lock: allocates nothing and calls nothing.
    std::optional<Point> correctedPoint(Point point) const noexcept;

    friend bool operator==(const GuardPlan&, const GuardPlan&) = default;
};

// A plan's strips laid out for the event-tap thread: one box around them all, which most locations
// miss, then each strip as plain bounds in the plan's order. Corrects every point exactly as the plan does.
class GuardStrips {
public:
    GuardStrips() = default;
    explicit GuardStrips(const GuardPlan& plan);

    // GuardPlan::correctedPoint of the plan it was made from; allocates nothing and calls nothing.
    // Inline: it runs for every pointer event of the session.
    std::optional<Point> correctedPoint(Point point) const noexcept {
        const double x = point.x;
        const double y = point.y;
        // Every strip lies inside the box; a location outside it (or not a number) is on none.
        if (!(m_minX <= x && x <= m_maxX && m_minY <= y && y <= m_maxY))
            return std::nullopt;
        for (const Strip& s : m_strips) {
            const double along = s.vertical ? y : x;
            const double across = s.vertical ? x : y;
            if (s.alongLower <= along && along < s.alongUpper && s.acrossLower < across &&
                across < s.acrossUpper)
                return s.vertical ? Point{s.correctedAcross, y} : Point{x, s.correctedAcross};
        }
        return std::nullopt;
    }

private:
    // Along: [alongLower, alongUpper); across: (acrossLower, acrossUpper). Vertical strips run along y.
    struct Strip {
        double alongLower;
        double alongUpper;
        double acrossLower;
        double acrossUpper;
        double correctedAcross;
        bool vertical;
    };

    std::vector<Strip> m_strips;
    // Closed bounds of every strip; empty (lower above upper) without strips.
    static constexpr double infinity = std::numeric_limits<double>::infinity();
    double m_minX = infinity;
    double m_maxX = -infinity;
    double m_minY = infinity;
    double m_maxY = -infinity;
};

} // namespace plenthorn
