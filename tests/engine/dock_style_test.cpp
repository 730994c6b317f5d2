/*
 * Checks the dock style helpers. Edge and corner values parse only from their exact lowercase
 * stored strings, and every edge round-trips through its stored string. Each corner names its
 * hot-corner preference key. Style equality compares the tile size as a plain double.
 */
#include "engine/dock_style.h"

#include <gtest/gtest.h>

using namespace plenthorn;

TEST(DockEdge, ParsesOnlyItsExactStoredStrings) {
    EXPECT_EQ(parseDockEdge(QStringLiteral("bottom")), DockEdge::bottom);
    for (const char* text : {"Left", "BOTTOM", "top", "", " left"})
        EXPECT_EQ(parseDockEdge(QString::fromLatin1(text)), std::nullopt) << text;
    for (DockEdge edge : allDockEdges)
        EXPECT_EQ(parseDockEdge(storedString(edge)), edge);
    EXPECT_EQ(displayName(DockEdge::right), QStringLiteral("Right"));
}

TEST(ScreenCorner, ParsesExactlyAndNamesItsHotCornerKey) {
    EXPECT_EQ(parseScreenCorner(QStringLiteral("br")), ScreenCorner::bottomRight);
    EXPECT_EQ(parseScreenCorner(QStringLiteral("TL")), std::nullopt);
    EXPECT_EQ(hotCornerKey(ScreenCorner::topLeft), QStringLiteral("wvous-tl-corner"));
}

TEST(DockStyle, EqualityComparesTileSizeExactly) {
    const DockStyle a{DockEdge::bottom, 0.3, false};
    DockStyle b = a;
    EXPECT_EQ(a, b);
    b.tileSize = 0.30000000000000004;
    EXPECT_NE(a, b);
    // NaN compares unequal to itself, so a style holding it is unequal even to itself.
    b.tileSize = std::nan("");
    EXPECT_NE(b, b);
}
