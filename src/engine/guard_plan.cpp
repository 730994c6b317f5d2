/*
 * Works out which parts of each display's Dock edge to guard and how to move the pointer off them.
 * For each display other than the Dock's, the edge's range loses the pieces that neighbouring
 * displays touch. What remains loses a few points at ends next to an active hot corner and becomes
 * a GuardZone. correctedPoint scans the zones in order. GuardStrips turns the same zones into
 * plain bounds plus one enclosing box, using the same formulas, so the tap thread's answer matches
 * the plan's.
 */
#include "engine/guard_plan.h"

#include <algorithm>
#include <cmath>

namespace plenthorn {

namespace {

// A neighbour this close across the edge continues the desktop there.
constexpr double touchTolerance = 1;
// Shorter free stretches cannot hold the pointer.
constexpr double minimumFreeLength = 1;
// Room left for a hot corner at an end of a guarded stretch.
constexpr double hotCornerRoom = 6;

// The bottom edge runs along x and the side edges along y; a frame with x from 0 to 1440 gives {0,
// 1440} for the bottom edge.
Interval edgeRange(DockEdge edge, const Rect& frame) {
    if (edge == DockEdge::bottom)
        return {frame.minX(), frame.maxX()};
    return {frame.minY(), frame.maxY()};
}

// With y pointing down, a neighbour below the bottom edge starts where this frame ends. A
// neighbour's minY of 900.5 against this frame's maxY of 900 differs by 0.5, so it touches.
bool touchesEdge(DockEdge edge, const Rect& other, const Rect& frame) {
    switch (edge) {
    case DockEdge::bottom:
        return std::abs(other.minY() - frame.maxY()) <= touchTolerance;
    case DockEdge::left:
        return std::abs(other.maxX() - frame.minX()) <= touchTolerance;
    case DockEdge::right:
        return std::abs(other.minX() - frame.maxX()) <= touchTolerance;
    }
    // Reached only for an edge value none of the cases names.
    return false;
}

// Each touching neighbour's extent is clipped to this edge's range; a frame x 0..1440 with a
// neighbour x 1000..2920 yields {1000, 1440}. Pieces without positive length are dropped.
std::vector<Interval> coveredPieces(DockEdge edge, std::span<const Rect> others, const Rect& frame) {
    const Interval range = edgeRange(edge, frame);
    std::vector<Interval> pieces;
    for (const Rect& other : others) {
        if (!touchesEdge(edge, other, frame))
            continue;
        const Interval extent = edgeRange(edge, other);
        const double a = std::max(extent.lower, range.lower);
        const double b = std::min(extent.upper, range.upper);
        if (b > a)
            pieces.push_back({a, b});
    }
    return pieces;
}

// The cursor only moves forward, so overlapping pieces merge. Range {0, 1440} with pieces {1000,
// 1440} and {200, 300} sorts them and yields gaps {0, 200} and {300, 1000}. The cursor then
// reaches 1440, so no trailing gap is added.
std::vector<Interval> complement(std::vector<Interval> pieces, Interval range) {
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Interval& a, const Interval& b) { return a.lower < b.lower; });
    std::vector<Interval> gaps;
    double cursor = range.lower;
    for (const Interval& piece : pieces) {
        if (piece.lower > cursor)
            gaps.push_back({cursor, std::min(piece.lower, range.upper)});
        cursor = std::max(cursor, piece.upper);
        if (cursor >= range.upper)
            break;
    }
    if (range.upper > cursor)
        gaps.push_back({cursor, range.upper});
    return gaps;
}

struct EdgeCorners {
    ScreenCorner start;
    ScreenCorner end;
};

// The start corner sits at the low end of edgeRange: the top for side edges (y down) and the left
// for the bottom edge.
EdgeCorners cornersOf(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return {ScreenCorner::topLeft, ScreenCorner::bottomLeft};
    case DockEdge::right:
        return {ScreenCorner::topRight, ScreenCorner::bottomRight};
    case DockEdge::bottom:
        break;
    }
    return {ScreenCorner::bottomLeft, ScreenCorner::bottomRight};
}

void appendZones(std::vector<GuardZone>& zones, DockEdge edge, std::span<const Rect> others,
                 const Rect& frame, ScreenCornerSet hotCorners) {
    const Interval range = edgeRange(edge, frame);
    const EdgeCorners corners = cornersOf(edge);
    // A free stretch that begins or ends within 1 point of the edge's end next to a hot corner
    // gives up 6 points there. With both corners active, {0, 900} becomes {6, 894}.
    for (Interval free : GuardPlan::freeIntervals(edge, others, frame)) {
        if (hotCorners.contains(corners.start) && free.lower <= range.lower + 1)
            free.lower += hotCornerRoom;
        if (hotCorners.contains(corners.end) && free.upper >= range.upper - 1)
            free.upper -= hotCornerRoom;
        // A stretch that the trimming empties is not guarded at all.
        if (free.upper > free.lower)
            zones.push_back({edge, frame, free});
    }
}

} // namespace

std::vector<Interval> GuardPlan::freeIntervals(DockEdge edge, std::span<const Rect> others,
                                               const Rect& frame) {
    std::vector<Interval> gaps = complement(coveredPieces(edge, others, frame), edgeRange(edge, frame));
    // The negated test also drops gaps whose length is not a number.
    std::erase_if(gaps, [](const Interval& gap) { return !(gap.upper - gap.lower >= minimumFreeLength); });
    return gaps;
}

std::optional<Point> GuardPlan::summonPoint(DockEdge edge, std::span<const Rect> others, const Rect& frame) {
    // The middle must lie strictly inside a free interval, and is floored to a whole point. A
    // bottom edge with x 0..1440 and maxY 900 gives (720, 899), the last row inside the display.
    const double middle = edge == DockEdge::bottom ? frame.midX() : frame.midY();
    const auto free = freeIntervals(edge, others, frame);
    const bool inside = std::any_of(free.begin(), free.end(), [middle](const Interval& interval) {
        return interval.lower < middle && middle < interval.upper;
    });
    if (!inside)
        return std::nullopt;
    const double along = std::floor(middle);
    switch (edge) {
    case DockEdge::left:
        return Point{frame.minX(), along};
    case DockEdge::right:
        return Point{frame.maxX() - 1, along};
    case DockEdge::bottom:
        break;
    }
    return Point{along, frame.maxY() - 1};
}

std::vector<GuardZone> GuardPlan::makeZones(std::span<const Rect> frames,
                                            std::optional<std::size_t> dockIndex, DockEdge edge,
                                            ScreenCornerSet hotCorners) {
    std::vector<GuardZone> zones;
    std::vector<Rect> others;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A nullopt index equals no i, so every display is guarded.
        if (dockIndex == i)
            continue;
        // The others keep the Dock's display, so a neighbour that holds the Dock still blocks the
        // edge it touches.
        others.assign(frames.begin(), frames.end());
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        appendZones(zones, edge, others, frames[i], hotCorners);
    }
    return zones;
}

// Along the edge the test is half-open; across it, open. On a bottom edge with maxY 900, a y of
// 899.5 lies in (898, 901) and becomes 898.
std::optional<Point> GuardPlan::correctedPoint(Point point) const noexcept {
    const double x = point.x;
    const double y = point.y;
    for (const GuardZone& zone : zones) {
        const Rect& f = zone.displayFrame;
        switch (zone.edge) {
        case DockEdge::left:
            if (zone.span.lower <= y && y < zone.span.upper && f.minX() - 1 < x && x < f.minX() + 1)
                return Point{f.minX() + 1, y};
            break;
        case DockEdge::bottom:
            if (zone.span.lower <= x && x < zone.span.upper && f.maxY() - 2 < y && y < f.maxY() + 1)
                return Point{x, f.maxY() - 2};
            break;
        case DockEdge::right:
            if (zone.span.lower <= y && y < zone.span.upper && f.maxX() - 2 < x && x < f.maxX() + 1)
                return Point{f.maxX() - 2, y};
            break;
        }
    }
    return std::nullopt;
}

// The bounds are those correctedPoint compares against, computed the same way, so both agree.
GuardStrips::GuardStrips(const GuardPlan& plan) {
    m_strips.reserve(plan.zones.size());
    for (const GuardZone& zone : plan.zones) {
        const Rect& f = zone.displayFrame;
        // Left and right strips are vertical: along means y and across means x.
        Strip strip{zone.span.lower, zone.span.upper, 0, 0, 0, zone.edge != DockEdge::bottom};
        switch (zone.edge) {
        case DockEdge::left:
            strip.acrossLower = f.minX() - 1;
            strip.acrossUpper = f.minX() + 1;
            strip.correctedAcross = f.minX() + 1;
            break;
        case DockEdge::bottom:
            strip.acrossLower = f.maxY() - 2;
            strip.acrossUpper = f.maxY() + 1;
            strip.correctedAcross = f.maxY() - 2;
            break;
        case DockEdge::right:
            strip.acrossLower = f.maxX() - 2;
            strip.acrossUpper = f.maxX() + 1;
            strip.correctedAcross = f.maxX() - 2;
            break;
        }
        // One that no point can lie on (empty, or bounds not a number) would only widen the box.
        if (!(strip.alongLower < strip.alongUpper && strip.acrossLower < strip.acrossUpper))
            continue;
        // Along and across are mapped back to x and y, so the box is built in screen axes.
        const Interval x = strip.vertical ? Interval{strip.acrossLower, strip.acrossUpper}
                                          : Interval{strip.alongLower, strip.alongUpper};
        const Interval y = strip.vertical ? Interval{strip.alongLower, strip.alongUpper}
                                          : Interval{strip.acrossLower, strip.acrossUpper};
        m_minX = std::min(m_minX, x.lower);
        m_maxX = std::max(m_maxX, x.upper);
        m_minY = std::min(m_minY, y.lower);
        m_maxY = std::max(m_maxY, y.upper);
        m_strips.push_back(strip);
    }
}

} // namespace plenthorn
