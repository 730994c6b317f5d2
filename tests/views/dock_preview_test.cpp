// The Dock preview's size and placement per edge and density, its cells, and the pieces of a tile
// that are plain numbers: the menu-bar strip, the notch, and the fallback colour's stable hash.
#include "views/display_tile.h"
#include "views/wallpaper_fill.h"

#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

// Apps are named by index with bundle paths /A0.app, /A1.app and so on; dividers go in one after
// another right after the first app, so items(3, 1) is app, divider, app, app. Dividers need at
// least one app ahead of them.
std::vector<DockTile> items(int apps, int dividers) {
    std::vector<DockTile> out;
    for (int i = 0; i < apps; ++i)
        out.push_back({QString::number(i), DockTile::Item{QStringLiteral("/A%1.app").arg(i)}});
    for (int i = 0; i < dividers; ++i)
        out.insert(out.begin() + 1 + i, {QStringLiteral("d%1").arg(i), DockTile::Divider{}});
    return out;
}

DockPreview preview(DockEdge edge, double tileSize, double scale, QSizeF tile,
                    ArrangementDensity density = ArrangementDensity::compact, bool ghost = false,
                    bool autohide = false) {
    return DockPreview{DockStyle{edge, tileSize, autohide}, scale, tile, density, ghost};
}

} // namespace

TEST(DockPreview, IconSizeInWholeDockPoints) {
    const auto icon = [](double tileSize) {
        // The icon size is 16 + 112 × tileSize rounded to whole points: 0.3 gives 49.6, reported
        // as 50.
        return preview(DockEdge::bottom, tileSize, 1, QSizeF(400, 300)).geometry(4, 0).icon;
    };
    EXPECT_EQ(icon(0), 16);
    EXPECT_EQ(icon(1), 128);
    EXPECT_EQ(icon(0.5), 72);
    EXPECT_EQ(icon(0.3), 50); // 49.6
}

TEST(DockPreview, BarSizeAndPlacementPerEdgeAndDensity) {
    struct Case {
        const char* name;
        DockPreview preview;
        int apps, dividers;
        QRectF bar;
        double fit, cell;
        bool icons;
    };
    // At scale 0.1 the length is 650.8 × 0.1 = 65.08 and the thickness 82 × 0.1 = 8.2, centred
    // along the edge ((200 - 65.08) / 2 = 67.46) and set 2 in from it (120 - 2 - 8.2 = 109.8);
    // thumbnail sets it 1 in (110.8). At scale 0.01 the thickness floors at 5 with inset 2 in
    // compact, 2.5 with inset 1 in thumbnail, and the length is 3 × thickness.
    const QSizeF tile(200, 120);
    // tileSize 0.5: icons of 72; 8 apps and 2 dividers: natural = 2 × 72 × 0.45 + 8 × 72 + 10 = 650.8.
    const Case cases[] = {
        {"bottom fits", preview(DockEdge::bottom, 0.5, 0.1, tile), 8, 2, QRectF(67.46, 109.8, 65.08, 8.2), 1,
         7.2, true},
        {"left fits", preview(DockEdge::left, 0.5, 0.1, tile), 8, 2, QRectF(2, 27.46, 8.2, 65.08), 1, 7.2,
         true},
        {"right fits", preview(DockEdge::right, 0.5, 0.1, tile), 8, 2, QRectF(189.8, 27.46, 8.2, 65.08), 1,
         7.2, true},
        // Large inset at a large scale: 3 × 1 = 3; 650.8 × 1 > 0.92 × 200, so it shrinks to exactly 184.
        {"bottom shrinks", preview(DockEdge::bottom, 0.5, 1, tile), 8, 2,
         QRectF(8, 120 - 3 - 82 * 184 / 650.8, 184, 82 * 184 / 650.8), 184 / 650.8, 72 * 184 / 650.8, true},
        // A tiny scale: thickness and inset at their minimums, the length at 3 × thickness.
        {"compact minimums", preview(DockEdge::bottom, 0, 0.01, tile), 1, 0, QRectF(92.5, 113, 15, 5), 1,
         0.16, false},
        {"thumbnail minimums", preview(DockEdge::bottom, 0, 0.01, tile, ArrangementDensity::thumbnail), 1, 0,
         QRectF(96.25, 116.5, 7.5, 2.5), 1, 0.16, false},
        {"thumbnail has no icons", preview(DockEdge::bottom, 0.5, 0.1, tile, ArrangementDensity::thumbnail),
         8, 2, QRectF(67.46, 110.8, 65.08, 8.2), 1, 7.2, false},
        {"ghost has no icons", preview(DockEdge::bottom, 0.5, 0.1, tile, ArrangementDensity::regular, true),
         8, 2, QRectF(67.46, 109.8, 65.08, 8.2), 1, 7.2, false},
        // No items: natural = 10 Dock points; the length is 3 × thickness.
        {"empty Dock", preview(DockEdge::bottom, 0.5, 0.1, tile), 0, 0, QRectF(87.7, 109.8, 24.6, 8.2), 1,
         7.2, true},
    };
    // Across these cases the corner radius is 0.3 × thickness, and icons show only on a real Dock
    // outside thumbnail density.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DockPreviewGeometry g = c.preview.geometry(items(c.apps, c.dividers));
        EXPECT_NEAR(g.bar.x(), c.bar.x(), 1e-9);
        EXPECT_NEAR(g.bar.y(), c.bar.y(), 1e-9);
        EXPECT_NEAR(g.bar.width(), c.bar.width(), 1e-9);
        EXPECT_NEAR(g.bar.height(), c.bar.height(), 1e-9);
        EXPECT_NEAR(g.fit, c.fit, 1e-12);
        EXPECT_NEAR(g.cell, c.cell, 1e-9);
        EXPECT_DOUBLE_EQ(g.cornerRadius, 0.3 * g.thickness);
        EXPECT_EQ(g.showsIcons, c.icons);
    }
}

TEST(DockPreview, FitNeverExceedsOneAndTheTallTileLimitsSideDocks) {
    // A side Dock is limited by the tile's height, not its width.
    const DockPreviewGeometry side = preview(DockEdge::left, 1, 0.1, QSizeF(400, 100)).geometry(30, 2);
    // 0.92 × 100 = 92 caps the left Dock by the tile's height, while the bottom one gets 0.92 ×
    // 400 = 368.
    EXPECT_NEAR(side.length, 92, 1e-9);
    const DockPreviewGeometry bottom = preview(DockEdge::bottom, 1, 0.1, QSizeF(400, 100)).geometry(30, 2);
    EXPECT_NEAR(bottom.length, 368, 1e-9);
    const DockPreviewGeometry small = preview(DockEdge::bottom, 0, 1, QSizeF(4000, 100)).geometry(5, 0);
    // A natural length of 90 at scale 1 fits well within 0.92 × 4000, and fit stays 1 rather than
    // growing to fill the room.
    EXPECT_EQ(small.fit, 1);
    EXPECT_NEAR(small.length, 90, 1e-9); // never enlarged: 5 × 16 + 10
}

TEST(DockPreview, OutlineAndOpacityOfRealAndGhostDocks) {
    struct Case {
        const char* name;
        bool ghost, autohide;
        double fill, outline, width;
        bool dashed;
        double opacity;
    };
    // Auto-hide changes only the real Dock: its outline turns dashed and twice as wide and the
    // whole Dock drops to 0.8 opacity. A ghost is dashed at width 1, with a fainter fill and a
    // stronger outline, and ignores auto-hide.
    const Case cases[] = {
        {"real", false, false, 0.34, 0.5, 0.5, false, 1},
        {"real, auto-hide", false, true, 0.34, 0.5, 1, true, 0.8},
        {"ghost", true, false, 0.18, 0.7, 1, true, 1},
        {"ghost, auto-hide", true, true, 0.18, 0.7, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g =
            preview(DockEdge::bottom, 0.5, 0.1, {200, 120}, ArrangementDensity::regular, c.ghost, c.autohide)
                .geometry(3, 0);
        EXPECT_EQ(g.fillOpacity, c.fill);
        EXPECT_EQ(g.outlineOpacity, c.outline);
        EXPECT_EQ(g.outlineWidth, c.width);
        EXPECT_EQ(g.dashed, c.dashed);
        EXPECT_EQ(g.opacity, c.opacity);
    }
}

TEST(DockPreview, CellsAreCentredOnTheBarWithNarrowDividers) {
    const std::vector<DockTile> tiles = items(3, 1); // app, divider, app, app
    for (DockEdge edge : allDockEdges) {
        SCOPED_TRACE(storedString(edge).toStdString());
        const DockPreviewGeometry g = preview(edge, 0.5, 0.1, {200, 120}).geometry(tiles);
        const auto cells = DockPreview::cells(g, tiles);
        ASSERT_EQ(cells.size(), 4u);
        const double c = g.cell;
        const bool row = edge == DockEdge::bottom;
        const double along = row ? cells[0].cell.left() : cells[0].cell.top();
        const double end = row ? cells[3].cell.right() : cells[3].cell.bottom();
        EXPECT_NEAR((along + end) / 2, row ? g.bar.center().x() : g.bar.center().y(), 1e-9);
        // Three app cells and one divider of 0.45 cells span 3.45 cells, centred on the bar's long
        // axis for every edge.
        EXPECT_NEAR(end - along, 3.45 * c, 1e-9);
        const QRectF divider = cells[1].cell;
        EXPECT_NEAR(row ? divider.width() : divider.height(), 0.45 * c, 1e-9);
        const QSizeF line = cells[1].mark.size();
        // With cell 7.2, 0.03 × 7.2 = 0.216, so the divider line takes its 0.5 floor.
        EXPECT_NEAR(row ? line.width() : line.height(), std::max(0.5, 0.03 * c), 1e-9);
        EXPECT_NEAR(row ? line.height() : line.width(), 0.7 * c, 1e-9);
        // App marks fill 0.96 of the cell and share its centre.
        EXPECT_NEAR(cells[2].mark.width(), 0.96 * c, 1e-9);
        EXPECT_EQ(cells[2].mark.center(), cells[2].cell.center());
    }
}

TEST(DisplayTile, MenuBarStripAndNotch) {
    EXPECT_EQ(DisplayTile::stripHeight(ArrangementDensity::compact, 0.1), 3);
    EXPECT_EQ(DisplayTile::stripHeight(ArrangementDensity::regular, 0.5), 7);
    EXPECT_DOUBLE_EQ(DisplayTile::stripHeight(ArrangementDensity::regular, 0.2), 4.8);
    // The notch is centred on the tile's top edge and as tall as the strip: (200 - 24) / 2 = 88;
    // the narrow tile still gets width 8, at (50 - 8) / 2 = 21.
    EXPECT_EQ(DisplayTile::notchRect(5, 200), QRectF(88, 0, 24, 5));
    EXPECT_EQ(DisplayTile::notchRect(3, 50), QRectF(21, 0, 8, 3)); // at least 8 wide
}

TEST(WallpaperFill, StableHashOverCodePointsAndTheFallbackHue) {
    EXPECT_EQ(stableHash(QStringLiteral("abc")), 30818);
    EXPECT_EQ(stableHash(QString()), 0);
    // One code point above the basic plane counts once, not as two UTF-16 units.
    EXPECT_EQ(stableHash(QString::fromUcs4(U"\U0001F600")), 0x1F600 % 65536);
    // The hue starts at 0.56 and adds 0.12 × 0.818, where 0.818 is the last three digits of 30818
    // over 1000; an empty name keeps 0.56.
    EXPECT_DOUBLE_EQ(WallpaperFill::fallbackHue(QStringLiteral("abc")), 0.818 * 0.12 + 0.56);
    EXPECT_DOUBLE_EQ(WallpaperFill::fallbackHue(QString()), 0.56);
    const auto [from, to] = WallpaperFill::fallbackColours(QStringLiteral("abc"));
    // The gradient runs from that hue, 0.65816, to one 0.08 further on, 0.73816.
    EXPECT_NEAR(from.hsvHueF(), 0.65816, 1e-4);
    EXPECT_NEAR(to.hsvHueF(), 0.73816, 1e-4);
    EXPECT_NEAR(from.hsvSaturationF(), 0.42, 1e-4);
    EXPECT_NEAR(to.valueF(), 0.42, 1e-4);
}
