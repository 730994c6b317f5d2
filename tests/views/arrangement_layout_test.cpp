// The arrangement's geometry: scaling and centring, tile frames and gaps, the tiles' flags and
// stacking, the density constants, and the hover bookkeeping of clickable tiles.
#include "support/virtual_executor.h"
#include "views/display_arrangement_view.h"
#include "views/image_effects.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plenthorn;

namespace {

// Builds a snapshot whose name is "Display " followed by the uuid. The accessibility test depends
// on this when it expects the name "Display B". The isMain flag defaults to false.
DisplaySnapshot display(const char* uuid, Rect frame, bool isMain = false) {
    DisplaySnapshot d;
    d.uuid = QString::fromLatin1(uuid);
    d.name = QStringLiteral("Display ") + d.uuid;
    d.frame = frame;
    d.isMain = isMain;
    return d;
}

// Compares each of the four components to within 1e-9 instead of using exact QRectF equality.
// Layout values such as 1920 * 104 / 1080 come from double arithmetic and are not exactly
// representable.
void expectRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// Only a press reports its button as held. A release or a move reports no held buttons, although a
// release still names its button, as Qt's own events do. The global position comes from
// mapToGlobal, so the view can use either coordinate.
void sendMouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

} // namespace

// One row per density, with every metric compared exactly, because the constants are literals and
// not computed values. The thumbnail row turns off the ring, the notch, the label, the warning and
// the icons, and zeroes the label font and padding.
TEST(ArrangementDensity, ConstantsPerDensity) {
    struct Case {
        ArrangementDensity density;
        double padding, gap, cornerRadius, shadowOpacity, shadowRadius, markRadius, markLine;
        bool ring, notch, label, warning, icons;
        double fontSize, padX, padY, minThickness, minInset;
    };
    const Case cases[] = {
        {ArrangementDensity::regular, 44, 4, 7, 0.22, 5, 10.5, 2.5, true, true, true, true, true, 12, 9, 4, 5,
         2},
        {ArrangementDensity::compact, 20, 3, 5, 0.22, 2, 8.5, 2, true, true, true, false, true, 10, 6, 2.5, 5,
         2},
        {ArrangementDensity::thumbnail, 4, 1.5, 2.5, 0.12, 2, 2.5, 1.5, false, false, false, false, false, 0,
         0, 0, 2.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.density));
        // The tests read metrics(density) as a reference. Its gap and padding are reused below to
        // derive expected layouts.
        const DensityMetrics& m = metrics(c.density);
        EXPECT_EQ(m.padding, c.padding);
        EXPECT_EQ(m.gap, c.gap);
        EXPECT_EQ(m.cornerRadius, c.cornerRadius);
        EXPECT_EQ(m.shadowOpacity, c.shadowOpacity);
        EXPECT_EQ(m.shadowRadius, c.shadowRadius);
        EXPECT_EQ(m.targetMarkRadius, c.markRadius);
        EXPECT_EQ(m.targetMarkLine, c.markLine);
        EXPECT_EQ(m.targetRing, c.ring);
        EXPECT_EQ(m.drawsNotch, c.notch);
        EXPECT_EQ(m.hasLabel, c.label);
        EXPECT_EQ(m.warnsWhenUnavailable, c.warning);
        EXPECT_EQ(m.drawsDockIcons, c.icons);
        EXPECT_EQ(m.labelFontSize, c.fontSize);
        EXPECT_EQ(m.labelPaddingX, c.padX);
        EXPECT_EQ(m.labelPaddingY, c.padY);
        EXPECT_EQ(m.minBarThickness, c.minThickness);
        EXPECT_EQ(m.minBarInset, c.minInset);
    }
    // The strip height of a thumbnail tile at a style value of 0.5 is expected to be exactly 2.
    EXPECT_EQ(DisplayTile::stripHeight(ArrangementDensity::thumbnail, 0.5), 2);
}

TEST(ArrangementLayout, EmptyArrangementHasNoBoundsAndScaleOne) {
    // With no displays, bounds is empty, the scale falls back to 1 and the offset sits at the
    // view's centre: 280 / 2 = 140 and 124 / 2 = 62.
    const ArrangementLayout l = arrangementLayout({}, ArrangementDensity::compact, QSizeF(280, 124));
    EXPECT_FALSE(l.bounds);
    EXPECT_EQ(l.scale, 1);
    EXPECT_EQ(l.offset, QPointF(140, 62));
}

TEST(ArrangementLayout, OneDisplayIsScaledToTheLimitingAxisAndCentred) {
    const auto one = display("A", {0, 0, 1920, 1080});
    const ArrangementLayout l = arrangementLayout({one}, ArrangementDensity::compact, QSizeF(280, 124));
    // Compact padding is 20, which leaves 260 by 104 of room. 260 / 1920 ≈ 0.135 and 104 / 1080 ≈
    // 0.0963, so the height limits the scale. The scaled width is then 1920 * 0.0963 ≈ 184.89, so
    // offset x = (280 − 184.89) / 2 ≈ 47.5556 and offset y = (124 − 104) / 2 = 10.
    const double scale = 104.0 / 1080;
    EXPECT_DOUBLE_EQ(l.scale, scale);
    EXPECT_NEAR(l.offset.x(), 47.5556, 1e-4);
    EXPECT_DOUBLE_EQ(l.offset.y(), 10);
    EXPECT_EQ(l.gap, 3);
    const QRectF tile = l.tileRect(one.frame);
    // tileRect insets the frame by half the gap, 1.5, on every side. The height becomes 104 − 3 =
    // 101 starting at 10 + 1.5 = 11.5, and the tile's centre stays at the view's centre (140, 62).
    expectRect(tile, QRectF(l.offset.x() + 1.5, 11.5, 1920 * scale - 3, 101));
    EXPECT_NEAR(tile.center().x(), 140, 1e-9);
    EXPECT_NEAR(tile.center().y(), 62, 1e-9);
}

TEST(ArrangementLayout, ViewSmallerThanItsPaddingStillGetsAPositiveScale) {
    const auto one = display("A", {0, 0, 1920, 1080});
    // Regular padding is 44, which is more than both 40 and 30, so each axis is short and
    // contributes 1 / extent. min(1/1920, 1/1080) = 1/1920. In the next case the width gives (4000
    // − 44) / 1920 ≈ 2.06, while the height leaves 44 − 44 = 0 of room. A room of zero counts as
    // short, so the height gives 1/1080.
    EXPECT_DOUBLE_EQ(arrangementLayout({one}, ArrangementDensity::regular, QSizeF(40, 30)).scale, 1.0 / 1920);
    // Only the height is short: that axis contributes 1 / height.
    EXPECT_DOUBLE_EQ(arrangementLayout({one}, ArrangementDensity::regular, QSizeF(4000, 44)).scale,
                     1.0 / 1080);
}

TEST(ArrangementLayout, UnionOfFramesIsCentredAndTouchingDisplaysShowExactlyTheGap) {
    // Negative coordinates: a display left of and above the main one.
    const auto left = display("L", {-1280, -200, 1280, 1024});
    // With a display at x −1280 and y −200, the union runs from −1280 to 1920 (3200 wide) and from
    // −200 to 2160 (2360 tall).
    const auto main = display("M", {0, 0, 1920, 1080}, true);
    const auto below = display("B", {0, 1080, 1920, 1080});
    for (ArrangementDensity density :
         {ArrangementDensity::regular, ArrangementDensity::compact, ArrangementDensity::thumbnail}) {
        SCOPED_TRACE(static_cast<int>(density));
        const double g = metrics(density).gap;
        const ArrangementLayout l = arrangementLayout({left, main, below}, density, QSizeF(400, 300));
        ASSERT_TRUE(l.bounds);
        EXPECT_EQ(*l.bounds, (Rect{-1280, -200, 3200, 2360}));
        const double p = metrics(density).padding;
        // The same formula holds for every density: the smaller of (view extent − padding) / union
        // extent over the two axes.
        EXPECT_DOUBLE_EQ(l.scale, std::min((400 - p) / 3200, (300 - p) / 2360));
        // Centring means twice the offset plus the scaled union fills the view exactly on each
        // axis.
        EXPECT_NEAR(l.offset.x() * 2 + 3200 * l.scale, 400, 1e-9);
        EXPECT_NEAR(l.offset.y() * 2 + 2360 * l.scale, 300, 1e-9);
        const QRectF m = l.tileRect(main.frame);
        // Each tile is inset by half a gap on each side, so frames that touch end up exactly one
        // gap apart, horizontally and vertically alike.
        EXPECT_NEAR(m.left() - l.tileRect(left.frame).right(), g, 1e-9);
        EXPECT_NEAR(l.tileRect(below.frame).top() - m.bottom(), g, 1e-9);
    }
}

// Frames that no display has (as a damaged file might hold) must never give a position that is not a
// number: the painter rounds tile sizes to whole pixels.
TEST(ArrangementLayout, FramesWithoutAreaStillGiveFinitePositions) {
    struct Case {
        const char* name;
        std::vector<DisplaySnapshot> displays;
    };
    // These frames have zero or subnormal sizes. 92 divided by 1e-310 is 9.2e311, which is beyond
    // the largest double and would overflow to infinity. The last case mixes a zero-area frame
    // with a real one.
    const Case cases[] = {
        {"one without area", {display("A", {0, 0, 0, 0})}},
        {"two without area at one place", {display("A", {5, 5, 0, 0}), display("B", {5, 5, 0, 0})}},
        {"no width", {display("A", {0, 0, 0, 1080})}},
        {"smaller than any quotient", {display("A", {0, 0, 1e-310, 1e-310})}},
        {"beside a real one", {display("A", {0, 0, 1920, 1080}), display("B", {1920, 0, 0, 0})}},
    };
    for (const Case& c : cases)
        for (ArrangementDensity density :
             {ArrangementDensity::regular, ArrangementDensity::compact, ArrangementDensity::thumbnail}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(density)));
            // 92 by 54 is the thumbnail size that is also drawn below. Every density is tried so
            // that each padding value meets the degenerate frames.
            const ArrangementLayout l = arrangementLayout(c.displays, density, QSizeF(92, 54));
            EXPECT_TRUE(std::isfinite(l.scale));
            EXPECT_TRUE(std::isfinite(l.offset.x()) && std::isfinite(l.offset.y()));
            for (const DisplaySnapshot& d : c.displays) {
                const QRectF r = l.tileRect(d.frame);
                EXPECT_TRUE(std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
                            std::isfinite(r.height()))
                    << r.x() << " " << r.y() << " " << r.width() << " " << r.height();
            }
        }
}

// pixelSize scales by the device ratio and rounds: 10.4 * 2 = 20.8 becomes 21, and 2.5 * 2 = 5.
// NaN, infinite and negative sides become 0, while a huge finite side is clamped to
// QWIDGETSIZE_MAX.
TEST(ImagePixels, OnlyFiniteSidesBecomeWholePixels) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(pixelSize(QSizeF(10.4, 2.5), 2), QSize(21, 5));
    EXPECT_EQ(pixelSize(QSizeF(nan, 3), 1), QSize(0, 3));
    EXPECT_EQ(pixelSize(QSizeF(inf, -inf), 1), QSize(0, 0));
    EXPECT_EQ(pixelSize(QSizeF(-4, 1e300), 1), QSize(0, QWIDGETSIZE_MAX));
    // Positions round to the nearest whole pixel, 1.4 to 1 and −2.6 to −3, giving QRect(1, −3, 4,
    // 4). A NaN position gives an empty QRect. A huge negative position clamps to
    // −QWIDGETSIZE_MAX, and a NaN width becomes 0.
    EXPECT_EQ(wholeRect(QRectF(1.4, -2.6, 3.5, 4)), QRect(1, -3, 4, 4));
    EXPECT_EQ(wholeRect(QRectF(nan, 0, 3, 4)), QRect());
    EXPECT_EQ(wholeRect(QRectF(-1e300, 0, nan, 4)), QRect(-QWIDGETSIZE_MAX, 0, 0, 4));
}

// Hover is kept in a single shared optional. exit clears it only while it still holds that tile's
// uuid. Because of that, B's enter arriving before A's exit survives A's exit.
TEST(TileInteraction, ExitClearsOnlyTheTilesOwnHover) {
    std::optional<QString> hovered;
    TileInteraction::enter(hovered, "A");
    TileInteraction::enter(hovered, "B"); // B's enter before A's exit
    TileInteraction::exit(hovered, "A");
    EXPECT_EQ(hovered, "B");
    TileInteraction::exit(hovered, "B");
    EXPECT_FALSE(hovered);
}

// A 400 by 200 compact view of three side-by-side 1920 by 1080 displays, with A as the main one
// and the Dock on the bottom edge. The null arguments take the places that the render test fills
// with the Dock contents and the wallpapers.
class ArrangementViewTest : public ::testing::Test {
protected:
    VirtualExecutor executor;
    DisplayArrangementView view{executor, nullptr, nullptr};
    // Records each uuid passed to the select callback, in the order the callbacks arrive.
    std::vector<QString> selected;

    ArrangementViewTest() {
        view.resize(400, 200);
        view.setDensity(ArrangementDensity::compact);
        view.setDisplays({display("A", {0, 0, 1920, 1080}, true), display("B", {1920, 0, 1920, 1080}),
                          display("C", {3840, 0, 1920, 1080})});
        view.setStyle(DockStyle{DockEdge::bottom, 0.5, false});
    }
    void makeInteractive() {
        // Installing a select callback is what makes tiles interactive. Without it, isInteractive
        // is false and hover is not tracked.
        view.setOnSelect([this](const QString& uuid) { selected.push_back(uuid); });
    }
    // Searches the placed tiles linearly. A missing uuid adds a non-fatal failure and returns a
    // default PlacedTile, so the test keeps running.
    DisplayArrangementView::PlacedTile tile(const char* uuid) const {
        for (const auto& t : view.placedTiles())
            if (t.tile.display.uuid == QLatin1String(uuid))
                return t;
        ADD_FAILURE() << uuid;
        return {};
    }
    void click(const char* uuid) {
        const QPointF at = tile(uuid).rect.center();
        // The move comes first so that hover is set before the press. The press and the release
        // land on the same point because a release on a different tile reports nothing.
        sendMouse(view, QEvent::MouseMove, at);
        sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
};

// Drawn whole, as the Setups page draws a thumbnail; the sanitizer build catches any undefined step.
TEST_F(ArrangementViewTest, DrawsDisplaysWithoutAreaAsNothing) {
    // A zero-area frame in a 92 by 54 thumbnail rendered at ratio 2 must still give a 184 by 108
    // image with finite tile rects.
    view.setDensity(ArrangementDensity::thumbnail);
    view.resize(92, 54);
    view.setDisplays({display("A", {0, 0, 0, 0}, true), display("B", {0, 0, 0, 0})});
    view.setTargetUUID(QStringLiteral("A"));
    const QImage image = view.renderAt(executor.now(), 2);
    EXPECT_EQ(image.size(), QSize(184, 108));
    for (const auto& t : view.placedTiles())
        EXPECT_TRUE(std::isfinite(t.rect.width()) && std::isfinite(t.rect.x()));
}

TEST_F(ArrangementViewTest, FlagsStackingAndPreviewEdgePerTile) {
    makeInteractive();
    view.setTargetUUID(QStringLiteral("A"));
    view.setUnavailableUUIDs({QStringLiteral("C")});
    // Maps a uuid to the edge its preview shows. A display with no entry uses the Dock style's own
    // edge.
    view.setTholmEdges({{QStringLiteral("B"), DockEdge::left}});
    const auto tiles = view.placedTiles();
    ASSERT_EQ(tiles.size(), 3u);
    // The target moves to the end of the placed list so it paints on top with stacking 1. The
    // others keep their order, so the list reads B, C, A.
    EXPECT_EQ(tiles.back().tile.display.uuid, "A"); // drawn last, on top
    EXPECT_EQ(tiles.back().stacking, 1);
    EXPECT_EQ(tiles[0].tile.display.uuid, "B");
    EXPECT_EQ(tiles[0].stacking, 0);
    EXPECT_TRUE(tile("A").tile.isTarget);
    EXPECT_FALSE(tile("B").tile.isTarget);
    EXPECT_TRUE(tile("C").tile.isUnavailable);
    EXPECT_TRUE(tile("B").tile.isInteractive);
    EXPECT_EQ(tile("B").tile.previewEdge, DockEdge::left);
    EXPECT_EQ(tile("C").tile.previewEdge, DockEdge::bottom); // no entry: the Dock's own edge
    // Every tile carries the scale of the layout computed from the view's own displays, density
    // and size.
    EXPECT_DOUBLE_EQ(tile("B").tile.scale, view.layout(view.displays(), view.density(), view.size()).scale);

    // A target uuid that matches no display leaves every tile non-target and at stacking 0.
    view.setTargetUUID(QStringLiteral("gone"));
    for (const auto& t : view.placedTiles()) {
        EXPECT_FALSE(t.tile.isTarget);
        EXPECT_EQ(t.stacking, 0);
    }
}

TEST_F(ArrangementViewTest, ClicksReportTheTileAndHoverFollowsThePointer) {
    makeInteractive();
    view.setTargetUUID(QStringLiteral("A"));
    view.setUnavailableUUIDs({QStringLiteral("C")});
    click("B");
    click("C"); // unavailable and target tiles are buttons too
    click("A");
    // Every tile reports its click, including the unavailable one (C) and the target (A). The last
    // click leaves the hover on A.
    EXPECT_EQ(selected, (std::vector<QString>{"B", "C", "A"}));
    EXPECT_EQ(view.hoveredUUID(), "A");

    // The gap between tiles belongs to no tile.
    const QPointF gap((tile("A").rect.right() + tile("B").rect.left()) / 2, tile("A").rect.center().y());
    sendMouse(view, QEvent::MouseMove, gap);
    EXPECT_FALSE(view.hoveredUUID());
    sendMouse(view, QEvent::MouseMove, tile("B").rect.center());
    EXPECT_EQ(view.hoveredUUID(), "B");
    // A Leave event clears the hover.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.hoveredUUID());

    // Pressed on one tile, released on another: no click.
    sendMouse(view, QEvent::MouseButtonPress, tile("B").rect.center(), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, tile("C").rect.center(), Qt::LeftButton);
    EXPECT_EQ(selected.size(), 3u);
}

TEST_F(ArrangementViewTest, WithoutCallbackHoverAndClicksDoNothing) {
    // Without a callback, a click neither selects nor hovers.
    click("B");
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(view.hoveredUUID());
    EXPECT_FALSE(tile("B").tile.isInteractive);

    makeInteractive();
    sendMouse(view, QEvent::MouseMove, tile("B").rect.center());
    ASSERT_EQ(view.hoveredUUID(), "B");
    // Clearing the callback turns the view back into a picture and drops the current hover at
    // once.
    view.setOnSelect({}); // becoming a picture drops the hover
    EXPECT_FALSE(view.hoveredUUID());
}

// The panel closing under the pointer sends no leave: the hover and a held press go with the view.
TEST_F(ArrangementViewTest, HidingDropsTheHoverAndThePress) {
    makeInteractive();
    // The view must be shown so that hiding it is a real state change. After hide and show, the
    // hover and the held press are both gone, so the later release selects nothing and only a new
    // move hovers again.
    view.show();
    sendMouse(view, QEvent::MouseMove, tile("B").rect.center());
    sendMouse(view, QEvent::MouseButtonPress, tile("B").rect.center(), Qt::LeftButton);
    ASSERT_EQ(view.hoveredUUID(), "B");
    view.hide();
    view.show();
    EXPECT_FALSE(view.hoveredUUID());
    EXPECT_FALSE(tile("B").tile.isHovered);
    sendMouse(view, QEvent::MouseButtonRelease, tile("B").rect.center(), Qt::LeftButton);
    EXPECT_TRUE(selected.empty());
    sendMouse(view, QEvent::MouseMove, tile("B").rect.center());
    EXPECT_EQ(view.hoveredUUID(), "B"); // the pointer coming back is heard again
}

// Resting looks per flag combination, as these cases show. Hover raises the border from 0.16 to
// 0.55. The ghost appears only for a hovered non-target. The preview and the mark are both full
// for the target. An unavailable non-target is dimmed to saturation 0.35 and opacity 0.75. Hover
// growth of 1.012 applies to non-targets only.
TEST(DisplayTileLook, GhostBorderDimmingAndGrowthAtRest) {
    struct Case {
        const char* name;
        bool target, hovered, interactive, unavailable;
        double border, ghost, preview, saturation, opacity, scale;
    };
    const Case cases[] = {
        {"plain", false, false, true, false, 0.16, 0, 0, 1, 1, 1},
        {"hovered", false, true, true, false, 0.55, 1, 0, 1, 1, 1.012},
        {"hovered target", true, true, true, false, 0.55, 0, 1, 1, 1, 1},
        {"hovered unavailable", false, true, true, true, 0.55, 0, 0, 0.35, 0.75, 1.012},
        {"unavailable target", true, false, true, true, 0.16, 0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTile tile;
        tile.isTarget = c.target;
        tile.isHovered = c.hovered;
        tile.isInteractive = c.interactive;
        tile.isUnavailable = c.unavailable;
        // The look is computed from restingMotion, so every transition is finished and only the
        // flags decide the values.
        const TileLook look = tile.look(tile.restingMotion());
        EXPECT_DOUBLE_EQ(look.borderOpacity, c.border);
        EXPECT_DOUBLE_EQ(look.ghostOpacity, c.ghost);
        EXPECT_DOUBLE_EQ(look.previewOpacity, c.preview);
        EXPECT_DOUBLE_EQ(look.markOpacity, c.preview);
        EXPECT_DOUBLE_EQ(look.saturation, c.saturation);
        EXPECT_DOUBLE_EQ(look.opacity, c.opacity);
        EXPECT_DOUBLE_EQ(look.scale, c.scale);
    }
}

TEST(ArrangementMotion, HoverEasesOutAndTheTargetSprings) {
    ArrangementMotion motion;
    const Instant t0{};
    // With the last argument false, the target value jumps straight to 1 and nothing animates.
    motion.setTarget(std::nullopt, QStringLiteral("A"), t0, false);
    EXPECT_EQ(motion.tileAt("A", t0).target, 1);
    EXPECT_FALSE(motion.isAnimating(t0));

    motion.setHovered(std::nullopt, QStringLiteral("B"), t0, true);
    motion.setTarget(QStringLiteral("A"), QStringLiteral("B"), t0, true);
    // Hover takes 0.15 s. At 0.075 s, half the time, an ease-out curve is already past half the
    // value.
    const double halfway = motion.tileAt("B", t0 + seconds(0.075)).hover;
    EXPECT_GT(halfway, 0.5); // ease-out: more than half the way at half the time
    EXPECT_LT(halfway, 1);
    EXPECT_EQ(motion.tileAt("B", t0 + seconds(0.15)).hover, 1);
    EXPECT_LT(motion.tileAt("A", t0 + seconds(0.1)).target, 1);
    // The target spring is still moving at 0.3 s and has settled by 2 s. By then the old target A
    // has reached 0 and B has reached 1.
    EXPECT_TRUE(motion.isAnimating(t0 + seconds(0.3)));
    EXPECT_EQ(motion.tileAt("B", t0 + seconds(2)).target, 1);
    EXPECT_EQ(motion.tileAt("A", t0 + seconds(2)).target, 0);
    EXPECT_FALSE(motion.isAnimating(t0 + seconds(2)));

    // A new Dock style reshapes the previews from the old one with the same spring.
    const DockStyle old{DockEdge::left, 0.2, false};
    // The style spring starts at 2 s from the old style. While it runs, fromStyle holds the old
    // style and progress is strictly between 0 and 1. By 4 s fromStyle is cleared and progress is
    // 1.
    motion.setStyle(old, t0 + seconds(2), true);
    const TileMotion during = motion.tileAt("A", t0 + seconds(2.1));
    EXPECT_EQ(during.fromStyle, old);
    EXPECT_GT(during.styleProgress, 0);
    EXPECT_LT(during.styleProgress, 1);
    const TileMotion after = motion.tileAt("A", t0 + seconds(4));
    EXPECT_FALSE(after.fromStyle);
    EXPECT_EQ(after.styleProgress, 1);
}

TEST_F(ArrangementViewTest, EachTileIsOneAccessibleElement) {
    view.setTargetUUID(QStringLiteral("B"));
    QAccessibleInterface* arrangement = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(arrangement);
    ASSERT_EQ(arrangement->childCount(), 3);
    // Children follow the display list (A, B, C) and not the paint order. Here B is the target, so
    // B would be painted last.
    QAccessibleInterface* b = arrangement->child(1);
    ASSERT_TRUE(b);
    EXPECT_EQ(arrangement->indexOfChild(b), 1);
    EXPECT_EQ(b->text(QAccessible::Name), "Display B");
    // Only the target tile has a value text, and it also carries the selected state.
    EXPECT_EQ(b->text(QAccessible::Value), "Dock tholmed here");
    EXPECT_TRUE(b->state().selected);
    EXPECT_EQ(b->childCount(), 0);
    EXPECT_EQ(b->role(), QAccessible::Graphic); // a picture without a callback
    EXPECT_FALSE(b->actionInterface());
    QAccessibleInterface* a = arrangement->child(0);
    EXPECT_EQ(a->text(QAccessible::Value), "");
    EXPECT_FALSE(a->state().selected);

    // The same interface pointer changes role from Graphic to Button once a callback exists. Its
    // press action goes through the select callback exactly like a click.
    makeInteractive();
    EXPECT_EQ(a->role(), QAccessible::Button);
    ASSERT_TRUE(a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected, (std::vector<QString>{"A"}));
}
