// Renders the logo per edge and lock state and the status icon per status into the build folder
// (printed), and checks a few pixels: tile order per edge, grey versus colour, badge colour.
#include "support/virtual_executor.h"
#include "views/app_status_icon.h"
#include "views/dock_logo_painter.h"

#include "common/render_output.h"

#include <QCoreApplication>
#include <QPainter>
#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

// The index is the status's integer value, so this array's order has to follow the declaration
// order of TholmStatus for the saved file names to match their statuses.
const char* statusName(TholmStatus s) {
    const char* names[] = {"needsPermission", "paused", "spansDisplays", "singleDisplay",
                           "unreachable",     "moving", "tholmed",       "failed"};
    return names[static_cast<int>(s)];
}

// Blue must exceed red by more than 80; for example (40, 120, 200) passes because 200 > 120, while
// a grey (128, 128, 128) fails.
bool isBlue(QColor c) {
    return c.blue() > c.red() + 80;
}
// Red and green must each be within 5 of blue; for example (130, 128, 127) counts as grey, since
// the differences are 3 and 1.
bool isGrey(QColor c) {
    return std::abs(c.red() - c.blue()) < 6 && std::abs(c.green() - c.blue()) < 6;
}

// Lays the images out in rows of `columns` cells, each the size of the first image, so the vector
// must not be empty; the row count rounds up, so 7 images at 3 columns give (7 + 2) / 3 = 3 rows.
QImage sheet(const std::vector<QImage>& images, int columns) {
    const QSize cell = images.front().size();
    const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    QImage out(cell.width() * columns, cell.height() * rows, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(236, 236, 236));
    QPainter p(&out);
    for (size_t i = 0; i < images.size(); ++i) {
        QImage image = images[i];
        // With a device pixel ratio of 1, drawImage places each image at its full pixel size; an
        // image rendered at ratio 2 would otherwise fill only half its cell.
        image.setDevicePixelRatio(1);
        // Image i goes to column i % columns and row i / columns; for example, i = 4 with 3
        // columns lands at column 1, row 1.
        p.drawImage(QPoint(static_cast<int>(i) % columns * cell.width(),
                           static_cast<int>(i) / columns * cell.height()),
                    image);
    }
    return out;
}

} // namespace

TEST(Render, LogoPerEdgeAndLockStateAndStatusIconPerStatus) {
    VirtualExecutor executor;
    const double size = 256;
    // The sample points are given in a 1024-unit design space; at 256 px, one unit is 0.25 px.
    const double unit = size / 1024;
    std::vector<QImage> logos;
    for (bool locked : {true, false})
        for (DockEdge edge : allDockEdges) {
            const QImage image = renderDockLogo(DockLogo::restingPose(edge, locked), size, 1);
            plenthorn::testing::saveRender(
                image, QString("logo-%1-%2").arg(storedString(edge), locked ? "locked" : "open"));
            logos.push_back(image);
            // Only the locked poses get the pixel check; the open ones are saved and put on the
            // sheet.
            if (!locked)
                continue;
            // Tile 0 (blue) at the left end of the bottom bar and at the top of both side bars; the
            // sample lies inside the tile, beside its glyph.
            const QPointF tile0 = edge == DockEdge::bottom ? QPointF(302, 648)
                                  : edge == DockEdge::left ? QPointF(376, 302)
                                                           : QPointF(648, 302);
            // The sample lies 45 units below the tile's point; for the bottom edge, (302, 693) ×
            // 0.25 = (75.5, 173.25), which rounds to pixel (76, 173).
            const QPointF sample = (tile0 + QPointF(0, 45)) * unit;
            EXPECT_TRUE(isBlue(image.pixelColor(sample.toPoint()))) << storedString(edge).toStdString();
        }
    plenthorn::testing::saveRender(sheet(logos, 3), "logo-sheet");

    std::vector<QImage> icons;
    std::vector<QImage> actualSize;
    const double iconSize = 128;
    for (TholmStatus status : allTholmStatuses) {
        AppStatusIcon icon(executor, status, DockEdge::bottom, iconSize);
        // The grab is the widget as shown, used for the pixel checks; renderAt at ratio 2 gives
        // the sharper image that is saved.
        const QImage image = icon.grab().toImage();
        const QImage sharp = icon.renderAt(executor.now(), 2);
        plenthorn::testing::saveRender(sharp, QString("status-%1").arg(statusName(status)));
        icons.push_back(sharp);
        // The 40-point renders of the same icon go on their own sheet of 8 columns.
        icon.setSize(40);
        actualSize.push_back(icon.renderAt(executor.now(), 2));
        // (257, 672) × 128 / 1024 = (32.125, 84), so the sampled pixel is (32, 84).
        const QPoint tile0 =
            (QPointF(302 - 45, 672) * (iconSize / 1024)).toPoint(); // beside the glyph, open or shut
        const QColor tileColour = image.pixelColor(tile0);
        if (AppStatusIconState::isActive(status))
            EXPECT_TRUE(isBlue(tileColour)) << statusName(status);
        else
            EXPECT_TRUE(isGrey(tileColour)) << statusName(status);
        if (const auto badge = AppStatusIconState::badge(status); badge && badge->tint == BadgeTint::orange) {
            // With iconSize 128, d = 53.76, and the point works out to (128 − 53.76 + 5.12 +
            // 10.752, 128 + 2.56 − 26.88) = (90.112, 103.68), which rounds to (90, 104).
            const double d = 0.42 * iconSize;
            const QPoint inBadge =
                QPointF(iconSize - d + 0.04 * iconSize + 0.2 * d, iconSize + 0.02 * iconSize - 0.5 * d)
                    .toPoint();
            const QColor c = image.pixelColor(inBadge);
            // An orange badge reads as strong red with little blue.
            EXPECT_GT(c.red(), 200) << statusName(status);
            EXPECT_LT(c.blue(), 120) << statusName(status);
        }
    }
    plenthorn::testing::saveRender(sheet(icons, 4), "status-sheet");
    plenthorn::testing::saveRender(sheet(actualSize, 8), "status-sheet-40pt");
}
