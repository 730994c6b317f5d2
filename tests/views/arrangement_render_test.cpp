// Renders the display arrangement in each density, with a desktop picture, the Dock's items and a
// ghost Dock, into the build folder (printed), and checks a few pixels: the target ring and the
// dimmed unavailable display.
#include "common/sim_fixture.h"
#include "engine/wallpapers.h"
#include "views/display_arrangement_view.h"
#include "views/dock_contents.h"

#include "common/render_output.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

using namespace plenthorn;

namespace {

// A landscape picture: sky, sun and hills.
QImage landscape() {
    // A 640 by 400 picture with a vertical warm-to-purple gradient, a sun and two hills drawn
    // antialiased. It has enough colour variety that a tile showing it is easy to tell from a
    // fallback.
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor(255, 150, 90));
    sky.setColorAt(1, QColor(120, 60, 140));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 230, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(420, 190), 60, 60);
    p.setBrush(QColor(40, 50, 80));
    p.drawEllipse(QRectF(-200, 260, 700, 300));
    p.drawEllipse(QRectF(250, 290, 600, 300));
    return image;
}

// HSV saturation in the range 0 to 1, used to compare greyed and coloured samples.
double saturation(QColor c) {
    return c.hsvSaturationF();
}

class ArrangementRender : public plenthorn::testing::SimTest {
protected:
    // A reference into the simulated world's display state. It is used to attach displays and to
    // set their desktop pictures.
    sim::DisplayWorld& world_ = world.desktop.displayWorld();
    std::unique_ptr<Wallpapers> wallpapers;
    std::unique_ptr<DockContents> contents;
    std::vector<DisplaySnapshot> snapshots;

    ArrangementRender() {
        // A built-in display with a notch at the origin, a 2560 by 1440 display to its right
        // raised by 300, and a portrait display to the left and above.
        attach(1, {0, 0, 1512, 982}, "Built-in Retina Display", true);
        attach(2, {1512, -300, 2560, 1440}, "Studio Display", false);
        attach(3, {-1080, -500, 1080, 1920}, "Portrait", false);
        // The executor runs until idle after attaching, so the desktop knows all three displays
        // before the snapshots are read.
        world.executor.runUntilIdle();
        world.desktop.fileTree().addPicture("/Library/Desktop Pictures/Dusk.png", landscape());
        // Only display 2 gets a picture, so the other tiles show their fallback.
        world_.display(2)->screen.desktopPicture = QUrl::fromLocalFile("/Library/Desktop Pictures/Dusk.png");
        const auto displays = DisplayInfo::activeDisplays(world.desktop.displays(), world.desktop.screens());
        for (const DisplayInfo& d : displays)
            snapshots.emplace_back(d);
        wallpapers = std::make_unique<Wallpapers>(world.executor, world.background, world.desktop.screens(),
                                                  world.desktop.fileTree(), world.desktop.fileTree());
        // Loading the picture is queued work, so runUntilIdle follows before any view is built.
        wallpapers->refresh(displays);
        world.executor.runUntilIdle();
        fillDock();
    }
    // Gives the display the uuid "UUID-<id>". A notched display also gets a 32-point safe area at
    // the top.
    void attach(DisplayId id, Rect bounds, const char* name, bool notch) {
        sim::SimDisplay d{
            .id = id, .bounds = bounds, .builtin = notch, .uuid = QStringLiteral("UUID-%1").arg(id)};
        d.screen.name = QString::fromLatin1(name);
        d.screen.safeAreaTop = notch ? 32 : 0;
        world_.attach(d);
    }
    // Writes eight kept apps whose bundles exist as folders, marks the trash full, and launches an
    // app that is not kept, so it appears after the kept ones.
    void fillDock() {
        auto& tree = world.desktop.fileTree();
        PrefValue::Array kept;
        for (const char* app :
             {"Safari", "Mail", "Maps", "Photos", "Notes", "Calendar", "Music", "Terminal"}) {
            const QString path = QStringLiteral("/Applications/%1.app").arg(app);
            tree.addFolder(path);
            kept.push_back(PrefValue::Dictionary{
                {"tile-data",
                 PrefValue::Dictionary{
                     {"file-data",
                      PrefValue::Dictionary{{"_CFURLString", QUrl::fromLocalFile(path).toString()}}}}}});
        }
        world.desktop.preferenceStore().write(DockContents::domain, "persistent-apps", kept);
        world.desktop.preferenceStore().write(DockContents::domain, "trash-full", true);
        world.desktop.runningApplications().launch("x.editor", "/Applications/Xcode.app");
        contents = std::make_unique<DockContents>(world.executor, world.background,
                                                  DockContents::Sources{world.desktop.preferences(),
                                                                        world.desktop.fileTree(),
                                                                        world.desktop.runningApplications()},
                                                  world.desktop.fileIcons());
    }
    // UUID-2 is the target and UUID-3 is unavailable. UUID-1 and UUID-3 have explicit preview
    // edges, while UUID-2 uses the style's edge. Only non-thumbnail densities get a callback, so
    // the thumbnail stays a picture.
    std::unique_ptr<DisplayArrangementView> view(ArrangementDensity density, QSize size, DockStyle style) {
        auto v = std::make_unique<DisplayArrangementView>(world.executor, contents.get(), wallpapers.get());
        v->resize(size);
        v->setDensity(density);
        v->setDisplays(snapshots);
        v->setTargetUUID(QStringLiteral("UUID-2"));
        v->setStyle(style);
        v->setUnavailableUUIDs({QStringLiteral("UUID-3")});
        v->setTholmEdges(
            {{QStringLiteral("UUID-1"), DockEdge::bottom}, {QStringLiteral("UUID-3"), DockEdge::left}});
        if (density != ArrangementDensity::thumbnail)
            v->setOnSelect([](const QString&) {});
        return v;
    }
};

// Returns the centre of the named tile, or a default point at the origin when no tile has that
// uuid.
QPointF centreOf(const DisplayArrangementView& v, const char* uuid) {
    for (const auto& t : v.placedTiles())
        if (t.tile.display.uuid == QLatin1String(uuid))
            return t.rect.center();
    return {};
}

} // namespace

TEST_F(ArrangementRender, EachDensityWithPictureDockGhostAndDimming) {
    struct Case {
        const char* name;
        ArrangementDensity density;
        QSize size;
        DockStyle style;
        bool hover;
    };
    const Case cases[] = {
        {"regular", ArrangementDensity::regular, {560, 320}, {DockEdge::bottom, 0.35, false}, true},
        {"regular-right-autohide",
         ArrangementDensity::regular,
         {560, 320},
         {DockEdge::right, 0.6, true},
         false},
        {"compact", ArrangementDensity::compact, {280, 124}, {DockEdge::bottom, 0.35, false}, true},
        {"compact-left", ArrangementDensity::compact, {280, 124}, {DockEdge::left, 0.35, false}, false},
        {"thumbnail", ArrangementDensity::thumbnail, {92, 54}, {DockEdge::bottom, 0.35, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = view(c.density, c.size, c.style);
        // Hovering UUID-1 makes the render include its hover look in the saved image.
        if (c.hover) {
            const QPointF at = centreOf(*v, "UUID-1");
            QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(v.get(), &move);
            ASSERT_EQ(v->hoveredUUID(), "UUID-1");
        }
        // Rendered at ratio 2, so a view point is doubled before it is used as an image pixel.
        const QImage image = v->renderAt(world.executor.now(), 2);
        plenthorn::testing::saveRender(image, QStringLiteral("arrangement-%1").arg(c.name));

        const auto tiles = v->placedTiles();
        // The target is placed last, as the layout test shows.
        const auto& target = tiles.back();
        ASSERT_EQ(target.tile.display.uuid, "UUID-2");
        const QColor accent = v->palette().color(QPalette::Highlight);
        const DensityMetrics& m = metrics(c.density);
        // On the ring (outside the tile) or on the inner border (inside it), at mid-height.
        const double across = m.targetRing ? -3.5 + m.targetMarkLine / 2 : m.targetMarkLine / 2;
        const QColor mark =
            image.pixelColor((QPointF(target.rect.left() + across, target.rect.center().y()) * 2).toPoint());
        // The mark must match the palette's highlight hue to within 0.05 and be clearly coloured,
        // with a saturation above 0.4.
        EXPECT_NEAR(mark.hueF(), accent.hueF(), 0.05);
        EXPECT_GT(saturation(mark), 0.4);
        // The unavailable display's fallback gradient is greyed, the available one's is not.
        const auto sample = [&](const char* uuid) {
            for (const auto& t : tiles)
                if (t.tile.display.uuid == QLatin1String(uuid))
                    return image.pixelColor((QPointF(t.rect.left() + 3, t.rect.bottom() - 3) * 2).toPoint());
            return QColor();
        };
        // The thumbnail is left out of the saturation comparison.
        if (c.density != ArrangementDensity::thumbnail) {
            EXPECT_LT(saturation(sample("UUID-3")), saturation(sample("UUID-1")) - 0.1);
        }
    }
}

// A display's new desktop picture fades in over what the tile showed before (here the fallback
// colour) while the view is shown; in a view that is not shown it is simply there.
TEST_F(ArrangementRender, ANewDesktopPictureFadesInWhileShown) {
    const DockStyle style{DockEdge::bottom, 0.35, false};
    // Two identical views. Only the first is shown, so only it may fade.
    auto shown = view(ArrangementDensity::regular, {560, 320}, style);
    auto hidden = view(ArrangementDensity::regular, {560, 320}, style);
    shown->show();
    QRectF tile;
    for (const auto& t : shown->placedTiles())
        if (t.tile.display.uuid == QLatin1String("UUID-1"))
            tile = t.rect;
    // A point 15% across and 60% down UUID-1's tile.
    const QPoint spot = (tile.topLeft() + QPointF(0.15 * tile.width(), 0.6 * tile.height())).toPoint();
    const auto colourAt = [&](const DisplayArrangementView& v, Instant t) {
        return v.renderAt(t, 1).pixelColor(spot);
    };
    const Instant start = world.executor.now();
    const QColor before = colourAt(*shown, start);

    QImage red(640, 400, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    world.desktop.fileTree().addPicture("/Library/Desktop Pictures/Red.png", red);
    world_.display(1)->screen.desktopPicture = QUrl::fromLocalFile("/Library/Desktop Pictures/Red.png");
    wallpapers->refresh(DisplayInfo::activeDisplays(world.desktop.displays(), world.desktop.screens()));
    world.executor.runUntilIdle();
    // Time has not moved, so the fade is measured from start.
    ASSERT_EQ(world.executor.now(), start);

    EXPECT_EQ(colourAt(*shown, start), before) << "the fade starts from what was there";
    // 0.175 s is half of 0.35 s. At that moment the red and blue channels each sit within 12 of
    // the average of the before and after colours.
    const QColor middle = colourAt(*shown, start + seconds(0.175));
    const QColor after = colourAt(*shown, start + seconds(0.35));
    EXPECT_GT(after.red(), 200);
    EXPECT_LT(after.blue(), 60);
    EXPECT_NEAR(middle.red(), (before.red() + after.red()) / 2.0, 12);
    EXPECT_NEAR(middle.blue(), (before.blue() + after.blue()) / 2.0, 12);
    // The hidden view shows the final picture already at start.
    EXPECT_EQ(colourAt(*hidden, start), after) << "not shown: no fade";
}

// The view holds the desktop pictures of the displays it shows, not of every display it ever showed.
TEST_F(ArrangementRender, ADisplayThatLeavesTakesItsPicturesAlong) {
    auto v = view(ArrangementDensity::regular, {560, 320}, {DockEdge::bottom, 0.35, false});
    // All three displays hold a picture, including the ones with a fallback.
    EXPECT_EQ(v->picturedUUIDs().size(), 3);
    // Removing the third display must drop its held picture. Both lists are sorted because the
    // order of picturedUUIDs is not what is being tested.
    v->setDisplays({snapshots[0], snapshots[1]});
    QList<QString> held = v->picturedUUIDs();
    QList<QString> shown{snapshots[0].uuid, snapshots[1].uuid};
    std::ranges::sort(held);
    std::ranges::sort(shown);
    EXPECT_EQ(held, shown);
}
