/*
 * Checks the geometry behind the edge guard: which stretches of a display's edge are free of
 * neighbouring displays, the summon point in the middle of that edge, the zones built across a
 * whole arrangement with room left for hot corners, and how a location on a zone's strip is moved
 * inward. Table-driven parameter suites pin the exact numbers at each bound. GuardStrips is
 * checked against GuardPlan::correctedPoint on every correction case, on a dense grid around the
 * bounds, and on random arrangements, so the two must always give the same answer. Coordinates
 * grow downward, so a display's bottom edge is its maxY.
 */
#include "engine/guard_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>

namespace plenthorn {
// Readable failures for the value types.
void PrintTo(const Interval& i, std::ostream* os) {
    *os << "[" << i.lower << ", " << i.upper << "]";
}
void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
} // namespace plenthorn

using namespace plenthorn;

namespace {

const Rect square{0, 0, 100, 100};

// One freeIntervals and summonPoint case: the edge of frame checked against the other displays,
// the free stretches expected along it in order, and the summon point or none.
struct FreeCase {
    const char* name;
    DockEdge edge;
    std::vector<Rect> others;
    Rect frame;
    std::vector<Interval> free;
    std::optional<Point> summon;
    friend void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }
};

class FreeIntervalsTest : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeIntervalsTest, FindsTheFreeStretchesAndTheSummonPoint) {
    const FreeCase& c = GetParam();
    // The stretches are in absolute coordinates along the edge, x for the bottom edge and y for
    // the side edges.
    EXPECT_EQ(GuardPlan::freeIntervals(c.edge, c.others, c.frame), c.free);
    // The summon point is the middle of the whole edge, not of a free stretch, and exists only
    // when that middle lies in a free stretch whose upper end is excluded. Along the edge the
    // middle is floored (50.5 gives 50, -50.5 gives -51). Across it the point sits on minX for the
    // left edge and one point inside maxX or maxY for the right and bottom edges, keeping any
    // fraction, e.g. (50, 99) for the bottom of square.
    EXPECT_EQ(GuardPlan::summonPoint(c.edge, c.others, c.frame), c.summon);
}

// A neighbour covers the part of the edge it spans when its facing side lies within one point of
// the edge on either side: one point away or one point overlapping covers, one and a half points
// away does not. It must overlap the edge's range with positive length. Covered pieces merge in
// any order, and free pieces shorter than one point are dropped. In ShiftedDisplayBelow the free
// stretch is 0 to 50 and the middle 50 falls on its excluded end, so there is no summon point.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeIntervalsTest,
    ::testing::Values(
        FreeCase{
            "RightEdgeWhollyCoveredBySideNeighbour", DockEdge::right, {{100, 0, 100, 100}}, square, {}, {}},
        FreeCase{"BottomFreeBesideSideNeighbour",
                 DockEdge::bottom,
                 {{100, 0, 100, 100}},
                 square,
                 {{0, 100}},
                 Point{50, 99}},
        FreeCase{"LeftEdgeFreeBesideRightNeighbour",
                 DockEdge::left,
                 {{100, 0, 100, 100}},
                 square,
                 {{0, 100}},
                 Point{0, 50}},
        FreeCase{"RightEdgeWithoutNeighbours", DockEdge::right, {}, square, {{0, 100}}, Point{99, 50}},
        FreeCase{"DisplayDirectlyBelow", DockEdge::bottom, {{0, 100, 100, 100}}, square, {}, {}},
        FreeCase{"ShiftedDisplayBelowLeavesMiddleOnIntervalEnd",
                 DockEdge::bottom,
                 {{50, 100, 100, 100}},
                 square,
                 {{0, 50}},
                 {}},
        FreeCase{"NeighbourOnePointAwayStillCovers", DockEdge::bottom, {{0, 101, 100, 100}}, square, {}, {}},
        FreeCase{
            "NeighbourOnePointAboveEdgeStillCovers", DockEdge::bottom, {{0, 99, 100, 100}}, square, {}, {}},
        FreeCase{"NeighbourOneAndAHalfPointsAwayDoesNot",
                 DockEdge::bottom,
                 {{0, 101.5, 100, 100}},
                 square,
                 {{0, 100}},
                 Point{50, 99}},
        FreeCase{"LeftNeighbourOnePointAwayCovers", DockEdge::left, {{-101, 0, 100, 100}}, square, {}, {}},
        FreeCase{"RightNeighbourOneAndAHalfAwayDoesNot",
                 DockEdge::right,
                 {{101.5, 0, 100, 100}},
                 square,
                 {{0, 100}},
                 Point{99, 50}},
        FreeCase{"LessThanOnePointLeftAtEitherEnd", DockEdge::bottom, {{0.5, 100, 99, 100}}, square, {}, {}},
        FreeCase{"ExactlyOnePointLeftIsKept", DockEdge::bottom, {{1, 100, 98.5, 100}}, square, {{0, 1}}, {}},
        FreeCase{"NeighbourMeetingTheRangeAtAPointCoversNothing",
                 DockEdge::bottom,
                 {{100, 100, 100, 100}, {-100, 100, 100, 100}},
                 square,
                 {{0, 100}},
                 Point{50, 99}},
        FreeCase{"ZeroWidthNeighbourCoversNothing",
                 DockEdge::bottom,
                 {{50, 100, 0, 10}},
                 square,
                 {{0, 100}},
                 Point{50, 99}},
        FreeCase{"OverlappingAndUnsortedPiecesMerge",
                 DockEdge::bottom,
                 {{60, 100, 30, 10}, {10, 100, 20, 10}, {20, 100, 50, 10}},
                 square,
                 {{0, 10}, {90, 100}},
                 {}},
        FreeCase{"TwoNeighboursLeaveTheMiddleFree",
                 DockEdge::bottom,
                 {{-50, 100, 80, 10}, {70, 100, 80, 10}},
                 square,
                 {{30, 70}},
                 Point{50, 99}},
        FreeCase{"MiddleOnAFreeStretchAwayFromTheStart",
                 DockEdge::left,
                 {{-100, 0, 100, 20}},
                 square,
                 {{20, 100}},
                 Point{0, 50}},
        FreeCase{
            "FractionalMiddleRoundsDown", DockEdge::bottom, {}, {0, 0, 101, 100}, {{0, 101}}, Point{50, 99}},
        FreeCase{"NegativeFractionalMiddleRoundsDown",
                 DockEdge::bottom,
                 {},
                 {-101, 0, 101, 100},
                 {{-101, 0}},
                 Point{-51, 99}},
        FreeCase{"SideEdgeKeepsFractionalAcrossCoordinate",
                 DockEdge::right,
                 {},
                 {0.25, -0.5, 100, 101},
                 {{-0.5, 100.5}},
                 Point{99.25, 50}},
        // The middle 18.1 + 64 / 2 is exactly 50.1, the end of the free stretch; a middle taken as
        // (18.1 + 82.1) / 2 would fall just inside it.
        FreeCase{"MiddleRoundedOnceLiesOnTheIntervalEnd",
                 DockEdge::bottom,
                 {{50.1, 100, 100, 100}},
                 {18.1, 0, 64, 100},
                 {{18.1, 50.1}},
                 {}},
        FreeCase{"ZeroLengthEdgeHasNoFreeStretch", DockEdge::bottom, {}, {10, 0, 0, 100}, {}, {}},
        FreeCase{"EdgeShorterThanOnePoint", DockEdge::left, {}, {0, 0, 100, 0.5}, {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// One makeZones case: the frames of all displays, the index of the dock's display or none, the
// dock edge, the active hot corners, and the zones expected in order.
struct ZoneCase {
    const char* name;
    std::vector<Rect> frames;
    std::optional<std::size_t> dockIndex;
    DockEdge edge;
    ScreenCornerSet hotCorners;
    std::vector<GuardZone> zones;
    friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
};

class MakeZonesTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(MakeZonesTest, GuardsTheFreeStretchesOfTheOtherDisplays) {
    const ZoneCase& c = GetParam();
    // Each zone records the edge, the frame of the display it guards, and its span along that
    // edge.
    EXPECT_EQ(GuardPlan::makeZones(c.frames, c.dockIndex, c.edge, c.hotCorners), c.zones);
}

// Two displays side by side and one under the left; between the pair, each one's facing side edge
// is covered by the other.
const Rect leftOfPair{0, 0, 100, 100};
const Rect rightOfPair{100, 0, 100, 100};
const Rect below{0, 100, 100, 100};

// Every display except the dock's gets zones on its free stretches, but the dock's display still
// covers its neighbours' edges; without an index, or with one out of range, every display is
// guarded. A hot corner at an end of the edge takes 6 points off a free stretch that begins or
// ends within one point of that end, counted from the stretch's own end: a stretch from 1 to 100
// becomes 7 to 100. Side edges run top to bottom, so top corners trim their start. A stretch left
// with no length yields no zone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeZonesTest,
    ::testing::Values(
        ZoneCase{"NoFrames", {}, {}, DockEdge::bottom, {}, {}},
        ZoneCase{"BottomLeftHotCorner",
                 {square},
                 {},
                 DockEdge::bottom,
                 {ScreenCorner::bottomLeft},
                 {{DockEdge::bottom, square, {6, 100}}}},
        ZoneCase{"BothBottomHotCorners",
                 {square},
                 {},
                 DockEdge::bottom,
                 {ScreenCorner::bottomLeft, ScreenCorner::bottomRight},
                 {{DockEdge::bottom, square, {6, 94}}}},
        ZoneCase{"TopCornerDoesNotTouchTheBottomEdge",
                 {square},
                 {},
                 DockEdge::bottom,
                 {ScreenCorner::topLeft},
                 {{DockEdge::bottom, square, {0, 100}}}},
        ZoneCase{"LeftEdgeCornersRunTopToBottom",
                 {square},
                 {},
                 DockEdge::left,
                 {ScreenCorner::topLeft},
                 {{DockEdge::left, square, {6, 100}}}},
        ZoneCase{"LeftEdgeBottomCornerIsTheEnd",
                 {square},
                 {},
                 DockEdge::left,
                 {ScreenCorner::bottomLeft, ScreenCorner::topRight},
                 {{DockEdge::left, square, {0, 94}}}},
        ZoneCase{"RightEdgeCorners",
                 {square},
                 {},
                 DockEdge::right,
                 {ScreenCorner::topRight, ScreenCorner::bottomRight},
                 {{DockEdge::right, square, {6, 94}}}},
        ZoneCase{"CornerRoomOnlyAtTheEndsOfTheEdge",
                 {square, {40, 100, 20, 50}},
                 1,
                 DockEdge::bottom,
                 {ScreenCorner::bottomLeft, ScreenCorner::bottomRight},
                 {{DockEdge::bottom, square, {6, 40}}, {DockEdge::bottom, square, {60, 94}}}},
        ZoneCase{"FreeStretchWithinOnePointOfTheCornerGetsRoom",
                 {square, {-50, 100, 50.5, 10}},
                 1,
                 DockEdge::bottom,
                 {ScreenCorner::bottomLeft},
                 {{DockEdge::bottom, square, {6.5, 100}}}},
        ZoneCase{"FreeStretchStartingOnePointFromTheStartCornerGetsRoom",
                 {square, {-50, 100, 51, 10}},
                 1,
                 DockEdge::bottom,
                 {ScreenCorner::bottomLeft},
                 {{DockEdge::bottom, square, {7, 100}}}},
        ZoneCase{"FreeStretchEndingOnePointFromTheEndCornerGetsRoom",
                 {square, {99, 100, 51, 10}},
                 1,
                 DockEdge::bottom,
                 {ScreenCorner::bottomRight},
                 {{DockEdge::bottom, square, {0, 93}}}},
        ZoneCase{"StretchExactlyUsedUpByBothCornersGivesNoZone",
                 {{0, 0, 12, 100}},
                 {},
                 DockEdge::bottom,
                 {ScreenCorner::bottomLeft, ScreenCorner::bottomRight},
                 {}},
        ZoneCase{"ShortStretchSwallowedByCornerRoom",
                 {{0, 0, 100, 100}, {5, 100, 200, 100}},
                 1,
                 DockEdge::bottom,
                 {ScreenCorner::bottomLeft},
                 {}},
        ZoneCase{"DockDisplayIsSkippedButStillCovers", {leftOfPair, rightOfPair}, 0, DockEdge::left, {}, {}},
        ZoneCase{"OtherDisplayGuardedWhenDockIsElsewhere",
                 {leftOfPair, rightOfPair},
                 1,
                 DockEdge::left,
                 {},
                 {{DockEdge::left, leftOfPair, {0, 100}}}},
        ZoneCase{"WithoutDockIndexEveryDisplayIsGuarded",
                 {leftOfPair, rightOfPair},
                 {},
                 DockEdge::bottom,
                 {},
                 {{DockEdge::bottom, leftOfPair, {0, 100}}, {DockEdge::bottom, rightOfPair, {100, 200}}}},
        ZoneCase{"StackedDisplaysGuardOnlyTheOuterBottom",
                 {square, below, {100, 0, 100, 100}},
                 2,
                 DockEdge::bottom,
                 {},
                 {{DockEdge::bottom, below, {0, 100}}}},
        ZoneCase{"IndexOutOfRangeGuardsAll",
                 {square},
                 5,
                 DockEdge::left,
                 {},
                 {{DockEdge::left, square, {0, 100}}}}),
    [](const auto& test) { return std::string(test.param.name); });

// One correctedPoint case: a plan holding the single zone, the location, and the point it should
// move to or none.
struct CorrectionCase {
    const char* name;
    GuardZone zone;
    Point location;
    std::optional<Point> corrected;
    friend void PrintTo(const CorrectionCase& c, std::ostream* os) { *os << c.name; }
};

class CorrectedPointTest : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(CorrectedPointTest, MovesOnlyLocationsOnTheStrip) {
    const CorrectionCase& c = GetParam();
    const GuardPlan plan{{c.zone}};
    EXPECT_EQ(plan.correctedPoint(c.location), c.corrected);
    // GuardStrips built from the same plan must answer exactly as the plan does.
    EXPECT_EQ(GuardStrips(plan).correctedPoint(c.location), c.corrected);
}

const GuardZone leftZone{DockEdge::left, square, {0, 100}};
const GuardZone bottomZone{DockEdge::bottom, square, {0, 100}};
const GuardZone rightZone{DockEdge::right, square, {0, 100}};
// Used both as a probe coordinate and as a bound, since every ordered comparison with NaN is
// false.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Across the edge the strip is open at both ends: from minX - 1 to minX + 1 on the left, corrected
// to minX + 1, and from two points inside to one point outside on the right and bottom, corrected
// to two points inside. For example bottom y 99.5 or 100.9 goes to 98, while 98 and 101 stay.
// Along the edge the span is half-open, so its start is corrected and its end is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectedPointTest,
    ::testing::Values(CorrectionCase{"LeftInside", leftZone, {0.5, 50}, Point{1, 50}},
                      CorrectionCase{"LeftOutside", leftZone, {-0.5, 50}, Point{1, 50}},
                      CorrectionCase{"LeftAtUpperAcrossBound", leftZone, {1, 50}, {}},
                      CorrectionCase{"LeftAtLowerAcrossBound", leftZone, {-1, 50}, {}},
                      CorrectionCase{"LeftAtSpanEnd", leftZone, {0.5, 100}, {}},
                      CorrectionCase{"LeftAtSpanStart", leftZone, {0.5, 0}, Point{1, 0}},
                      CorrectionCase{"BottomOnLastLine", bottomZone, {50, 99.5}, Point{50, 98}},
                      CorrectionCase{"BottomBelowEdge", bottomZone, {50, 100.9}, Point{50, 98}},
                      CorrectionCase{"BottomAtCorrectedLine", bottomZone, {50, 98}, {}},
                      CorrectionCase{"BottomOnePointBelow", bottomZone, {50, 101}, {}},
                      CorrectionCase{"BottomAtSpanStart", bottomZone, {0, 99}, Point{0, 98}},
                      CorrectionCase{"BottomAtSpanEnd", bottomZone, {100, 99}, {}},
                      CorrectionCase{"RightOnLastColumn", rightZone, {99, 10}, Point{98, 10}},
                      CorrectionCase{"RightBeyondEdge", rightZone, {100.5, 10}, Point{98, 10}},
                      CorrectionCase{"RightAtCorrectedColumn", rightZone, {98, 10}, {}},
                      CorrectionCase{"RightOnePointBeyond", rightZone, {101, 10}, {}},
                      CorrectionCase{"NotANumberAcross", bottomZone, {50, nan}, {}},
                      CorrectionCase{"NotANumberAlong", leftZone, {0.5, nan}, {}},
                      CorrectionCase{"NotANumberBoth", rightZone, {nan, nan}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Both zones hold (50, 99.5); wide, whose bottom is at 100.5, would move it to 98.5 and bottomZone
// to 98, so the answer shows that the earlier zone in the list wins, in GuardStrips too.
TEST(GuardPlan, EarlierZoneDecidesAndEmptyPlanCorrectsNothing) {
    const GuardZone wide{DockEdge::bottom, {0, 0, 100, 100.5}, {0, 100}};
    const GuardPlan plan{{wide, bottomZone}};
    EXPECT_EQ(plan.correctedPoint({50, 99.5}), (Point{50, 98.5}));
    const GuardPlan reversed{{bottomZone, wide}};
    EXPECT_EQ(reversed.correctedPoint({50, 99.5}), (Point{50, 98}));
    EXPECT_EQ(GuardStrips(plan).correctedPoint({50, 99.5}), (Point{50, 98.5}));
    EXPECT_EQ(GuardStrips(reversed).correctedPoint({50, 99.5}), (Point{50, 98}));

    // An empty plan and a default GuardStrips correct nothing, wherever the location.
    EXPECT_TRUE(GuardPlan::empty().zones.empty());
    EXPECT_EQ(GuardPlan::empty().correctedPoint({50, 99.5}), std::nullopt);
    EXPECT_EQ(GuardStrips().correctedPoint({50, 99.5}), std::nullopt);
    EXPECT_EQ(GuardStrips(GuardPlan::empty()).correctedPoint({0, 0}), std::nullopt);
}

// The strips answer as the plan does at and around every bound, for plans that mix edges, repeat a
// strip, or hold zones that nothing can lie on (empty, reversed, not a number, infinite).
TEST(GuardStrips, AnswerAsThePlanDoesAroundEveryBound) {
    const Rect far{1000, -500, 300, 200};
    const std::vector<GuardPlan> plans = {
        GuardPlan{{leftZone, bottomZone, rightZone}},
        GuardPlan{{rightZone, leftZone, bottomZone, bottomZone}},
        GuardPlan{{GuardZone{DockEdge::bottom, square, {nan, 100}}, bottomZone}},
        GuardPlan{{GuardZone{DockEdge::left, {nan, 0, 100, 100}, {0, 100}}, leftZone}},
        GuardPlan{{GuardZone{DockEdge::right, square, {60, 40}},
                   GuardZone{DockEdge::bottom, far, {1000, 1000}},
                   GuardZone{DockEdge::left, far, {-500, -300}}}},
        GuardPlan{
            {GuardZone{DockEdge::bottom, {0, 0, 100, -std::numeric_limits<double>::infinity()}, {0, 100}},
             GuardZone{DockEdge::right, far, {-std::numeric_limits<double>::infinity(), 0}}}},
    };
    // Probe values start with NaN and minus infinity, then each listed value shifted by -0.25, 0
    // and 0.25, around the bounds of square, of far (whose right edge is at 1300, strip 1298 to
    // 1301) and of the spans.
    std::vector<double> xs{nan, -std::numeric_limits<double>::infinity()};
    std::vector<double> ys = xs;
    for (double v : {-500.0, -300.0, -2.0, -1.0,  -0.5,  0.0,   0.5,    1.0,    40.0,   60.0,   97.0,  98.0,
                     98.5,   99.0,   99.5, 100.0, 100.5, 101.0, 1000.0, 1298.0, 1299.0, 1300.0, 1301.0})
        for (double d : {-0.25, 0.0, 0.25}) {
            xs.push_back(v + d);
            ys.push_back(v + d);
        }
    // Two extra y values around -300, the upper end of the left zone's span on far.
    ys.push_back(-302.0);
    ys.push_back(-299.5);
    // Every x pairs with every y, giving 71 × 73 probes per plan.
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const GuardStrips strips(plans[i]);
        for (double x : xs)
            for (double y : ys)
                EXPECT_EQ(strips.correctedPoint({x, y}), plans[i].correctedPoint({x, y}))
                    << "plan " << i << " at " << x << ", " << y;
    }
}

// Zones compare field by field with plain double comparison, so a NaN bound makes a zone unequal
// even to itself; plans compare their zone lists by length and in order.
TEST(GuardPlan, EqualityComparesZonesInOrder) {
    const GuardPlan a{{leftZone, bottomZone}};
    EXPECT_EQ(a, (GuardPlan{{leftZone, bottomZone}}));
    EXPECT_NE(a, (GuardPlan{{bottomZone, leftZone}}));
    EXPECT_NE(a, (GuardPlan{{leftZone}}));
    GuardZone nanSpan = leftZone;
    nanSpan.span.upper = nan;
    EXPECT_NE(nanSpan, nanSpan);
}

// Random arrangements the way the system allows them: displays that do not overlap, each placed
// against a side of one already placed, some with a small gap, with integer or half-point offsets.
class Arrangement {
public:
    // A fixed seed gives the same arrangements on every run.
    explicit Arrangement(std::uint32_t seed) : m_random(seed) {}

    // Starts with one display at the origin and keeps proposing a display beside a randomly chosen
    // placed one, keeping it only when it overlaps none; touching sides do not count as overlap,
    // so a zero gap is allowed.
    std::vector<Rect> make(int count) {
        std::vector<Rect> frames{{0, 0, size(), size()}};
        while (static_cast<int>(frames.size()) < count) {
            const Rect next = besides(frames[pick(frames.size())]);
            if (std::none_of(frames.begin(), frames.end(), [&](const Rect& f) { return overlaps(f, next); }))
                frames.push_back(next);
        }
        return frames;
    }

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_random); }
    // n must be at least one; the result lies in 0 to n - 1.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

private:
    // Side lengths run from 50 to 440 in steps of 10.
    double size() { return 50 + 10 * static_cast<double>(pick(40)); }
    double gap() {
        // Four of seven picks give no gap; the others leave up to 3 points.
        static constexpr double gaps[] = {0, 0, 0, 0.5, 1, 1.5, 3};
        return gaps[pick(std::size(gaps))];
    }
    // Rounds to the nearest half point: 12.3 doubles to 24.6, rounds to 25 and halves to 12.5.
    double offset(double extent) { return std::round(uniform(-extent, extent) * 2) / 2; }

    // The four cases place the new display to the right, to the left, below (larger y) and above,
    // shifted along the shared side by up to that side's length.
    Rect besides(const Rect& f) {
        const double w = size();
        const double h = size();
        switch (pick(4)) {
        case 0:
            return {f.maxX() + gap(), f.minY() + offset(f.height), w, h};
        case 1:
            return {f.minX() - gap() - w, f.minY() + offset(f.height), w, h};
        case 2:
            return {f.minX() + offset(f.width), f.maxY() + gap(), w, h};
        default:
            return {f.minX() + offset(f.width), f.minY() - gap() - h, w, h};
        }
    }

    // Strict comparisons, so rectangles that only share a side do not overlap.
    static bool overlaps(const Rect& a, const Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }

    std::mt19937 m_random;
};

// All zones of one plan share the dock edge, so this gives the coordinate that runs along every
// strip.
double alongEdge(DockEdge edge, Point p) {
    return edge == DockEdge::bottom ? p.x : p.y;
}

// A location on or near one of the zone's strip, or anywhere near the arrangement.
Point probe(Arrangement& random, const GuardPlan& plan, const Rect& bounds) {
    // A quarter of the probes, and every probe of an empty plan, fall anywhere within 5 points of
    // the arrangement; the rest pick a zone and land within one point past its span and three
    // points of its edge, reaching past the strip on both sides.
    if (plan.zones.empty() || random.pick(4) == 0)
        return {random.uniform(bounds.minX() - 5, bounds.maxX() + 5),
                random.uniform(bounds.minY() - 5, bounds.maxY() + 5)};
    const GuardZone& zone = plan.zones[random.pick(plan.zones.size())];
    const Rect& f = zone.displayFrame;
    const double along = random.uniform(zone.span.lower - 1, zone.span.upper + 1);
    switch (zone.edge) {
    case DockEdge::left:
        return {random.uniform(f.minX() - 3, f.minX() + 3), along};
    case DockEdge::right:
        return {random.uniform(f.maxX() - 3, f.maxX() + 3), along};
    case DockEdge::bottom:
        break;
    }
    return {along, random.uniform(f.maxY() - 3, f.maxY() + 3)};
}

Rect boundsOf(const std::vector<Rect>& frames) {
    // The bounds start at the origin, which the first frame of make always holds.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Rect& f : frames) {
        minX = std::min(minX, f.minX());
        minY = std::min(minY, f.minY());
        maxX = std::max(maxX, f.maxX());
        maxY = std::max(maxY, f.maxY());
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

TEST(GuardPlanProperty, CorrectionsAreFinalAndSummonPointsStayUnguarded) {
    // A fixed seed keeps the 400 rounds repeatable.
    Arrangement random(20240611);
    int corrections = 0;
    int summons = 0;
    for (int round = 0; round < 400; ++round) {
        const std::vector<Rect> frames = random.make(1 + static_cast<int>(random.pick(6)));
        // Dock display and edge are random, and each corner is active with one chance in three.
        const std::size_t dock = random.pick(frames.size());
        const DockEdge edge = allDockEdges[random.pick(allDockEdges.size())];
        ScreenCornerSet corners;
        for (ScreenCorner corner : allScreenCorners)
            if (random.pick(3) == 0)
                corners.insert(corner);
        const GuardPlan plan{GuardPlan::makeZones(frames, dock, edge, corners)};
        const GuardStrips strips(plan);
        SCOPED_TRACE(::testing::Message() << "round " << round);

        // summonPoint takes only the other displays, so the dock's frame is removed from the list.
        std::vector<Rect> others = frames;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(dock));
        // A summon point must lie in the dock's display and on no strip, so a pointer sent there
        // is left where it is.
        if (const auto summon = GuardPlan::summonPoint(edge, others, frames[dock])) {
            ++summons;
            EXPECT_TRUE(frames[dock].contains(*summon));
            EXPECT_EQ(plan.correctedPoint(*summon), std::nullopt);
        }

        const Rect bounds = boundsOf(frames);
        for (int i = 0; i < 50; ++i) {
            const Point p = probe(random, plan, bounds);
            const auto corrected = plan.correctedPoint(p);
            EXPECT_EQ(strips.correctedPoint(p), corrected);
            if (!corrected)
                continue;
            ++corrections;
            // Corrections are final: the corrected point lies on no strip, so it would not be
            // moved again.
            EXPECT_EQ(plan.correctedPoint(*corrected), std::nullopt);
            // Only the coordinate across the edge changes.
            EXPECT_EQ(alongEdge(edge, *corrected), alongEdge(edge, p));
            // The corrected point lands in a guarded display whose span holds the original along
            // coordinate, and never in the dock's display.
            const bool inGuardedDisplay =
                std::any_of(plan.zones.begin(), plan.zones.end(), [&](const GuardZone& z) {
                    return z.displayFrame.contains(*corrected) && z.span.lower <= alongEdge(edge, p) &&
                           alongEdge(edge, p) < z.span.upper;
                });
            EXPECT_TRUE(inGuardedDisplay);
            EXPECT_FALSE(frames[dock].contains(*corrected));
        }
    }
    // The arrangements must actually exercise both properties.
    EXPECT_GT(corrections, 1000);
    // The counts ensure the random rounds actually reached both checks often enough to mean
    // something.
    EXPECT_GT(summons, 100);
}

} // namespace
