// The menu-bar picture per edge, Dock state and pending update, its cache, and the two window requests.
#include "app/model_fixture.h"
#include "common/appearance_scope.h"
#include "common/render_output.h"
#include "menubar/menu_bar_label.h"
#include "support/memory_user_defaults.h"
#include "ui/system_colours.h"

#include <QApplication>
#include <QLineF>
#include <QPainter>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

int alphaAt(const QImage& image, QPointF points) {
    return qAlpha(image.pixel((points * image.devicePixelRatio()).toPoint()));
}

long alphaSum(const QImage& image, QRectF points) {
    const QRect px =
        QRectF(points.topLeft() * image.devicePixelRatio(), points.size() * image.devicePixelRatio())
            .toAlignedRect();
    long sum = 0;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

TEST(MenuBarLabelImage, OneCachedPicturePerEdgeStateAndUpdate) {
    std::vector<QImage> all;
    for (DockEdge edge : allDockEdges)
        for (bool active : {false, true})
            for (bool update : {false, true}) {
                const QImage image = statusImage(edge, active, update);
                EXPECT_EQ(image.cacheKey(), statusImage(edge, active, update).cacheKey());
                EXPECT_EQ(image.deviceIndependentSize(), QSizeF(20, 16));
                for (const QImage& other : all)
                    EXPECT_NE(image.cacheKey(), other.cacheKey());
                all.push_back(image);
            }
    // A sheet of all twelve, black on white, for a look.
    QImage sheet(40 * 12 + 4 * 13, 40, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < all.size(); ++i)
        p.drawImage(QPointF(4 + 44.0 * static_cast<double>(i), 4), all[i]);
    p.end();
    saveRender(sheet, "menu-bar-labels");
}

TEST(MenuBarLabelImage, FilledBarWhileActiveAndAClearRingAroundTheUpdateDot) {
    for (DockEdge edge : allDockEdges) {
        const QRectF bar = edge == DockEdge::bottom ? QRectF(6, 9.75, 8, 2.25)
                           : edge == DockEdge::left ? QRectF(4, 4.5, 2.25, 7)
                                                    : QRectF(13.75, 4.5, 2.25, 7);
        const QImage solid = statusImage(edge, true, false);
        const QImage outline = statusImage(edge, false, false);
        EXPECT_GT(alphaSum(solid, bar), alphaSum(outline, bar)) << storedString(edge).toStdString();
        EXPECT_GT(alphaAt(solid, bar.center()), 200);
        // The other edges' places stay empty.
        const QRectF elsewhere =
            edge == DockEdge::left ? QRectF(13.75, 4.5, 2.25, 7) : QRectF(4, 4.5, 2.25, 7);
        EXPECT_EQ(alphaSum(solid, elsewhere.adjusted(0.5, 0.5, -0.5, -0.5)), 0);
    }
    const QImage plain = statusImage(DockEdge::bottom, true, false);
    const QImage dotted = statusImage(DockEdge::bottom, true, true);
    const QPointF onOutlineInRing(14, 1.75);
    EXPECT_GT(alphaAt(plain, onOutlineInRing), 200);
    EXPECT_EQ(alphaAt(dotted, onOutlineInRing), 0);
    EXPECT_GT(alphaAt(dotted, QPointF(17, 3)), 200);
}

// How well the picture reads on a tray of colour `tray`: the share of the glyph's edge (where the
// glyph meets what is drawn around it, its outline or the tray) that stands out at 3:1 or more.
double readOnTray(const QImage& picture, const QImage& glyph, const QColor& tray) {
    QImage shown(picture.size(), QImage::Format_RGB32);
    shown.fill(tray);
    {
        QImage flat = picture;
        flat.setDevicePixelRatio(1);
        QPainter p(&shown);
        p.drawImage(0, 0, flat);
    }
    int edge = 0, read = 0;
    const QPoint around[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            for (QPoint d : around) {
                const QPoint n(x + d.x(), y + d.y());
                if (qAlpha(glyph.pixel(x, y)) >= 230 && shown.rect().contains(n) &&
                    qAlpha(glyph.pixel(n)) <= 128) {
                    ++edge;
                    read +=
                        systemColour::contrastRatio(QColor(shown.pixel(x, y)), QColor(shown.pixel(n))) >= 3;
                    break;
                }
            }
    return edge ? double(read) / edge : 0;
}

// No tray tells its colour, so the picture reads on a dark and on a light one alike, whichever text
// colour the desktop gave the application.
TEST(MenuBarLabelImage, TheTrayPictureReadsOnDarkAndLightTraysInBothThemes) {
    const QColor trays[] = {QColor(0x20, 0x20, 0x20), QColor(0xee, 0xee, 0xee)};
    QImage sheet(44 * 12, 44 * 4, QImage::Format_RGB32);
    QPainter sheetPainter(&sheet);
    int row = 0;
    for (AppearanceName theme : {AppearanceName::aqua, AppearanceName::darkAqua}) {
        const AppearanceScope appearance(theme);
        const QColor tint = QApplication::palette().color(QPalette::WindowText);
        for (const QColor& tray : trays) {
            int column = 0;
            for (DockEdge edge : allDockEdges)
                for (bool active : {false, true})
                    for (bool update : {false, true}) {
                        const QImage glyph = statusImage(edge, active, update);
                        const QImage picture = MenuBarLabel::trayImage(glyph, tint);
                        EXPECT_EQ(picture.size(), glyph.size());
                        EXPECT_EQ(picture.devicePixelRatio(), glyph.devicePixelRatio());
                        const double read = readOnTray(picture, glyph, tray);
                        const std::string what = tray.name().toStdString() + " tint " +
                                                 tint.name().toStdString() + " " +
                                                 storedString(edge).toStdString() +
                                                 (active ? " active" : "") + (update ? " update" : "");
                        EXPECT_GE(read, 0.95) << what;
                        QImage flat = picture;
                        flat.setDevicePixelRatio(1);
                        sheetPainter.fillRect(QRect(column * 44, row * 44, 44, 44), tray);
                        sheetPainter.drawImage(column * 44 + 2, row * 44 + 6, flat);
                        ++column;
                    }
            ++row;
        }
    }
    sheetPainter.end();
    saveRender(sheet, "tray-pictures");
}

// At one pixel a point, as a tray at 1× shows it, the bar's outline keeps clear pixels inside where the
// held bar is solid, and every pixel of the bar is either drawn or clear: the two differ at a glance.
TEST(MenuBarLabelImage, AtOnePixelAPointTheOutlineDiffersFromTheFilledBar) {
    for (DockEdge edge : allDockEdges)
        for (bool update : {false, true}) {
            SCOPED_TRACE(storedString(edge).toStdString() + (update ? " update" : ""));
            const QImage held = statusImageAt(edge, true, update, 1);
            const QImage free = statusImageAt(edge, false, update, 1);
            ASSERT_EQ(held.size(), QSize(20, 16));
            const QRect bar = edge == DockEdge::bottom ? QRect(6, 9, 8, 3)
                              : edge == DockEdge::left ? QRect(4, 5, 3, 7)
                                                       : QRect(13, 5, 3, 7);
            int differing = 0;
            for (int y = bar.top(); y <= bar.bottom(); ++y)
                for (int x = bar.left(); x <= bar.right(); ++x) {
                    if (update && QLineF(QPointF(x + 0.5, y + 0.5), QPointF(17, 3)).length() < 4.8)
                        continue; // the update dot's clear ring cuts the corner, as drawn
                    EXPECT_EQ(qAlpha(held.pixel(x, y)), 255);
                    EXPECT_TRUE(qAlpha(free.pixel(x, y)) == 0 || qAlpha(free.pixel(x, y)) == 255);
                    differing += qAlpha(free.pixel(x, y)) == 0;
                }
            EXPECT_GE(differing, 3) << "a clear line through the bar";
        }
}

// The tray's icon draws the picture for the size the tray asks: at a 22-pixel tray, the picture at one
// pixel a point, centred, crisp; at 44, at two.
TEST(MenuBarLabelImage, TheTrayIconDrawsOnWholePixelsAtTheTraysSize) {
    const QColor tint(Qt::black);
    for (int side : {22, 24, 44}) {
        SCOPED_TRACE(side);
        const int scale = side / 20;
        const QPoint origin((side - 20 * scale) / 2, (side - 16 * scale) / 2);
        const QImage held =
            MenuBarLabel::trayIcon(DockEdge::bottom, true, false, tint).pixmap(QSize(side, side)).toImage();
        const QImage free =
            MenuBarLabel::trayIcon(DockEdge::bottom, false, false, tint).pixmap(QSize(side, side)).toImage();
        ASSERT_EQ(held.size(), QSize(side, side));
        // The middle of the bar: the tint where it is held, the outline's clear line where it is not.
        const QPoint middle = origin + QPoint(10, 10) * scale;
        EXPECT_EQ(QColor::fromRgba(held.pixel(middle)), tint);
        EXPECT_GE(systemColour::contrastRatio(QColor::fromRgb(free.pixel(middle)), tint), 3)
            << qPrintable(QColor::fromRgba(free.pixel(middle)).name(QColor::HexArgb));
        EXPECT_EQ(qAlpha(held.pixel(origin + QPoint(1, 8) * scale)), 255) << "the screen's edge, whole";
    }
}

// A tray says nothing of its colour; the screen around the icon does, and the glyph takes the tone
// that reads on it, in either theme of the windows.
TEST(MenuBarLabelImage, TheGlyphItselfReadsOnTheTraysGround) {
    for (const QColor& tray : {QColor(0x20, 0x20, 0x20), QColor(0x3a, 0x4a, 0x6a), QColor(0xee, 0xee, 0xee),
                               QColor(0xd0, 0xd8, 0xe0)}) {
        SCOPED_TRACE(tray.name().toStdString());
        QImage grab(22, 22, QImage::Format_RGB32);
        grab.fill(tray);
        const QColor tint = MenuBarLabel::trayTintOn(MenuBarLabel::trayGround(grab));
        QImage picture = MenuBarLabel::trayImage(statusImageAt(DockEdge::bottom, true, false, 1), tint);
        {
            QPainter p(&grab);
            p.drawImage(1, 3, picture);
        }
        EXPECT_EQ(MenuBarLabel::trayGround(grab), tray) << "the icon's own pixels do not count";
        EXPECT_GE(systemColour::contrastRatio(tint, tray), 4.5);
    }
    EXPECT_FALSE(MenuBarLabel::trayGround(QImage()).isValid());
}

class MenuBarLabelTest : public ModelTest {
protected:
    MemoryUserDefaults updaterDefaults;
    sim::UpdateFramework& framework = w.desktop.updateFramework();
    Updater updater{updaterDefaults, framework, w.desktop.application(), w.executor, QStringLiteral("41")};
};

TEST_F(MenuBarLabelTest, FollowsTheModelAndThePendingUpdate) {
    AppModel& model = w.started();
    updater.start();
    MenuBarLabel label(model, updater, w.desktop.notifications(), w.desktop.application());
    ASSERT_EQ(model.status(), TholmStatus::tholmed);
    EXPECT_EQ(label.image().cacheKey(), statusImage(DockEdge::bottom, true, false).cacheKey());
    EXPECT_EQ(label.accessibilityLabel(), "Plenthorn");
    int changes = 0;
    QObject::connect(&label, &MenuBarLabel::changed, [&] { ++changes; });
    model.setTholmEnabled(false);
    model.setLastMoveFailed(true);
    w.executor.runUntilIdle();
    EXPECT_EQ(changes, 1) << "one redraw for a burst of changes";
    EXPECT_EQ(label.image().cacheKey(), statusImage(DockEdge::bottom, false, false).cacheKey());
    framework.findUpdate(UpdateItem{QStringLiteral("1.4"), QStringLiteral("42")});
    EXPECT_EQ(label.image().cacheKey(), statusImage(DockEdge::bottom, false, true).cacheKey());
    EXPECT_EQ(label.accessibilityLabel(), "Plenthorn, update available");
    EXPECT_GE(changes, 2);
}

// The bar stays filled while the Dock is on its way to the chosen edge.
TEST_F(MenuBarLabelTest, TheBarStaysFilledWhileTheDockMoves) {
    AppModel& model = w.started();
    updater.start();
    MenuBarLabel label(model, updater, w.desktop.notifications(), w.desktop.application());
    model.tholmDock(model.displays()[1].uuid);
    w.settle();
    model.setDockEdge(DockEdge::right);
    ASSERT_EQ(model.status(), TholmStatus::moving);
    EXPECT_EQ(label.image().cacheKey(), statusImage(DockEdge::right, true, false).cacheKey());
}

TEST_F(MenuBarLabelTest, TheTintFollowsAThemeChangeBothWays) {
    AppModel& model = w.started();
    MenuBarLabel label(model, updater, w.desktop.notifications(), w.desktop.application());
    const auto tint = [&label] {
        const QImage image = label.icon().pixmap(QSize(20, 16)).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    return QColor(image.pixel(x, y));
        return QColor();
    };
    int changes = 0;
    QObject::connect(&label, &MenuBarLabel::changed, [&] { ++changes; });
    AppearanceScope appearance(AppearanceName::darkAqua);
    EXPECT_EQ(tint(), QApplication::palette().color(QPalette::WindowText));
    appearance.set(AppearanceName::aqua);
    EXPECT_EQ(tint(), QApplication::palette().color(QPalette::WindowText));
    EXPECT_GE(changes, 2);
}

// The label's window shows the picture at twice its size; on a screen of two or three device pixels a
// point it is drawn for those pixels, its edges as sharp as on a screen of one, never a stretched copy.
TEST_F(MenuBarLabelTest, TheWindowsPictureIsSharpOnAScreenOfAnyDensity) {
    AppModel& model = w.started();
    MenuBarLabel label(model, updater, w.desktop.notifications(), w.desktop.application());
    // Of the pixels the glyph covers, the share that are neither clear nor solid: its blurred edge.
    const auto softness = [&label](qreal ratio) {
        QImage image(QSize(40, 32) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        label.icon().paint(&p, QRect(0, 0, 40, 32)); // as the window's button draws it
        p.end();
        int soft = 0, covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                covered += alpha > 24;
                soft += alpha > 24 && alpha < 232;
            }
        return covered ? double(soft) / covered : 1.0;
    };
    const double atOne = softness(1);
    for (const qreal ratio : {2.0, 3.0})
        EXPECT_LE(softness(ratio), atOne) << ratio;
}

TEST_F(MenuBarLabelTest, WindowRequestsOpenTheWindowAndActivate) {
    AppModel& model = w.started();
    MenuBarLabel label(model, updater, w.desktop.notifications(), w.desktop.application());
    QStringList opened;
    QObject::connect(&label, &MenuBarLabel::openWindowRequested, [&](const QString& id) { opened << id; });
    const int activations = w.desktop.application().activations();
    w.desktop.notifications().post(QStringLiteral("app.plenthorn.openSettingsRequested"));
    w.desktop.notifications().post(QStringLiteral("app.plenthorn.openOnboardingRequested"));
    w.executor.runUntilIdle();
    EXPECT_EQ(opened, (QStringList{"settings", "welcome"}));
    EXPECT_EQ(w.desktop.application().activations(), activations + 2);
}

} // namespace
