// Where the logo's parts sit for each Dock edge and lock state, its shapes and the click.
#include "views/dock_logo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plenthorn;

namespace {

// Both coordinates must land within 0.01 of the expected point; the label names the part when
// either misses.
void expectNear(QPointF actual, QPointF expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << what;
}

// One row per edge and lock state, with expected points in the 1024-square plate frame that the
// shackle test draws into and the dip check scales by.
struct RestCase {
    DockEdge edge;
    bool locked;
    QPointF bar; // centres in the plate's frame
    QPointF tile0;
    QPointF tile3;
    QPointF dot;
    QPointF shackleTop; // middle of the shackle's outer top
    QPointF dip;        // direction the click moves the logo
};

} // namespace

TEST(DockLogoGeometry, PartsSitOnTheDockEdgeForEachEdgeAndLockState) {
    // The rows mirror each other: the left edge's bar x 366 is 1024 - 658 and its shackle top 792
    // is 1024 - 232, while the right edge swaps the bottom's x and y. Opening moves the bar 48
    // toward the edge (658 to 706) and lifts the shackle 62 (232 to 170).
    const RestCase cases[] = {
        {DockEdge::bottom, true, {512, 658}, {302, 648}, {722, 648}, {302, 732}, {512, 232}, {0, 1}},
        {DockEdge::bottom, false, {512, 706}, {302, 696}, {722, 696}, {302, 780}, {512, 170}, {0, 1}},
        {DockEdge::left, true, {366, 512}, {376, 302}, {376, 722}, {292, 302}, {792, 512}, {-1, 0}},
        {DockEdge::left, false, {318, 512}, {328, 302}, {328, 722}, {244, 302}, {854, 512}, {-1, 0}},
        {DockEdge::right, true, {658, 512}, {648, 302}, {648, 722}, {732, 302}, {232, 512}, {1, 0}},
        {DockEdge::right, false, {706, 512}, {696, 302}, {696, 722}, {780, 302}, {170, 512}, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << storedString(c.edge).toStdString() << (c.locked ? " locked" : " open"));
        const auto pose = DockLogo::restingPose(c.edge, c.locked);
        const auto l = DockLogo::layout(pose, 40);
        // At rest there is no click, so the logo transform is the identity and the group transform
        // alone places the parts.
        EXPECT_TRUE(l.logo.isIdentity());
        expectNear(l.group.map(DockLogo::barRect.center()), c.bar, "bar");
        expectNear(l.group.map(l.tileCentres[0]), c.tile0, "tile 0");
        expectNear(l.group.map(l.tileCentres[3]), c.tile3, "tile 3");
        expectNear(l.group.map(l.dot), c.dot, "dot");
        const QRectF shackle = l.shackle.boundingRect();
        expectNear(l.group.map(QPointF(shackle.center().x(), shackle.top())), c.shackleTop, "shackle");
        // Whatever angle the group turns through for the edge, the tiles turn back by the same
        // amount.
        EXPECT_NEAR(pose.angle + l.tileAngle, 0, 1e-9) << "glyphs stay upright";

        // At the bottom of the dip the whole logo has moved 0.035 × size points toward the edge.
        auto dipped = pose;
        // t = 0.2 is the bottom of the dip in the click key table, where scale is 0.92 and drop is
        // 0.035 × size.
        dipped.click = DockLogo::clickAt(0.2, 40);
        const QPointF anchor = DockLogo::clickAnchor(c.edge);
        // The anchor moves by the drop alone even though scale is 0.92 then, so scaling leaves
        // that point fixed; for the bottom edge the shift is (0, 35.84), which is 0.035 × 1024.
        expectNear(DockLogo::layout(dipped, 40).logo.map(anchor) - anchor, c.dip * 0.035 * 1024, "dip");
    }
}

TEST(DockLogoGeometry, ShackleIsAnInvertedUWithFlatLegs) {
    const QPainterPath shackle = DockLogo::Shackle().path(QRectF(0, 0, 1024, 1024));
    const QRectF bounds = shackle.boundingRect();
    // In a 1024 square the shackle spans x 307 to 717 and y 232 to 600; its top matches the locked
    // bottom-edge shackle top above.
    EXPECT_NEAR(bounds.left(), 307, 0.5);
    EXPECT_NEAR(bounds.right(), 717, 0.5);
    EXPECT_NEAR(bounds.top(), 232, 0.5);
    EXPECT_NEAR(bounds.bottom(), 600, 0.5);
    EXPECT_TRUE(shackle.contains(QPointF(512, 252)));  // the arch
    // 598 and 602 straddle the bottom at 600, so the leg ends flat there.
    EXPECT_TRUE(shackle.contains(QPointF(320, 598)));  // a leg, down to its flat end
    EXPECT_FALSE(shackle.contains(QPointF(512, 400))); // the opening
    EXPECT_FALSE(shackle.contains(QPointF(320, 602)));

    const QRectF scaled = DockLogo::Shackle().path(QRectF(10, 20, 512, 512)).boundingRect();
    // In a 512 square offset by (10, 20) every bound halves and shifts: 307 / 2 = 153.5, 232 / 2 =
    // 116, 410 / 2 = 205.
    EXPECT_NEAR(scaled.left(), 10 + 153.5, 0.5);
    EXPECT_NEAR(scaled.top(), 20 + 116, 0.5);
    EXPECT_NEAR(scaled.width(), 205, 0.5);
}

TEST(DockLogoGeometry, GlyphsFitTheirTileAndUnknownIndicesDrawTheStar) {
    const QRectF tile(100, 200, 122, 122);
    const double w = tile.width();
    const QPointF c = tile.center();

    const QRectF circle = DockLogo::Glyph{0}.path(tile).boundingRect();
    EXPECT_NEAR(circle.width(), 0.42 * w, 0.01);
    EXPECT_NEAR(circle.center().y(), c.y(), 0.01);

    // Rounded corners pull the triangle's tip in by r / sin(half the tip angle) - r; its base stays.
    const QRectF triangle = DockLogo::Glyph{1}.path(tile).boundingRect();
    // The sharp triangle has half-base 0.275 w and height 0.47 w (tip at -0.26 w, base at +0.21
    // w), so this is half its tip angle; with w = 122 and r = 7.93 the tip drops about 7.8, to y ≈
    // 237.
    const double halfTip = std::atan(0.275 / 0.47);
    EXPECT_NEAR(triangle.top(), c.y() - 0.26 * w + 0.065 * w * (1 / std::sin(halfTip) - 1), 0.05);
    EXPECT_NEAR(triangle.bottom(), c.y() + 0.21 * w, 0.05);

    const QPainterPath diamond = DockLogo::Glyph{2}.path(tile);
    EXPECT_TRUE(diamond.contains(c));
    EXPECT_FALSE(diamond.contains(c + QPointF(0, -0.255 * w))); // the tip is rounded off
    EXPECT_NEAR(diamond.boundingRect().width(), diamond.boundingRect().height(), 0.01);

    const QPainterPath star = DockLogo::Glyph{3}.path(tile);
    EXPECT_TRUE(star.contains(c + QPointF(0, -0.27 * w)));
    EXPECT_FALSE(star.contains(c + QPointF(0.12 * w, -0.12 * w))); // the sides bow inward
    // Any index outside 0 to 3, negative included, draws the star.
    for (int index : {4, 99, -1})
        EXPECT_EQ(DockLogo::Glyph{index}.path(tile), star) << index;
}

TEST(DockLogoGeometry, ClickHoldsThenDipsAndSpringsBack) {
    const double size = 40;
    struct Key {
        double t, scale, drop;
    };
    // A -1 marks a value not checked at that time. The curve holds at rest to 0.12, bottoms out at
    // 0.2, overshoots to 1.04 near 0.36 and has settled by 0.66; t = 5 shows it stays at rest.
    const Key keys[] = {{0, 1, 0},        {0.12, 1, 0}, {0.2, 0.92, 0.035 * size},
                        {0.36, 1.04, -1}, {0.6, -1, 0}, {0.66, 1.0, 0},
                        {5, 1, 0}};
    for (const auto& k : keys) {
        const auto click = DockLogo::clickAt(k.t, size);
        if (k.scale >= 0) {
            EXPECT_NEAR(click.scale, k.scale, 1e-6) << "t " << k.t;
        }
        if (k.drop >= 0) {
            EXPECT_NEAR(click.drop, k.drop, 1e-6) << "t " << k.t;
        }
    }
    double lowest = 1;
    double highest = 1;
    // Sampling every 0.005 over the first second checks that 0.92 and 1.04 are the true extremes,
    // not just the keyed ones.
    for (double t = 0; t < 1; t += 0.005) {
        lowest = std::min(lowest, DockLogo::clickAt(t, size).scale);
        highest = std::max(highest, DockLogo::clickAt(t, size).scale);
    }
    EXPECT_NEAR(lowest, 0.92, 1e-3);
    EXPECT_NEAR(highest, 1.04, 2e-3);
}
