// The desktop simulator window drives the simulated desktop as a person would.
#include "common/sim_fixture.h"
#include "engine/wallpapers.h"
#include "entry/desktop_simulator_window.h"
#include "entry/host_reduce_motion.h"
#include "platform/host/image_reader_thumbnailer.h"
#include "platform/host/local_files.h"
#include "platform/host/qt_files.h"
#include "platform/sim/desktop_pictures.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace plenthorn::testing {
namespace {

// Two default displays are attached and the executor runs to idle before the window exists, so the
// window sees the settled desktop. The 900 by 500 size gives the canvas a fixed scale between
// desktop points and widget points.
struct SimulatorTest : ::testing::Test {
    SimWorld world;
    std::unique_ptr<DesktopSimulatorWindow> window;
    DesktopCanvas* canvas = nullptr;

    SimulatorTest() {
        DesktopSimulatorWindow::attachDefaultDisplays(world.desktop, 2);
        world.executor.runUntilIdle();
        window = std::make_unique<DesktopSimulatorWindow>(world.desktop);
        window->resize(900, 500);
        // The canvas is found among the window's children; the tests move the pointer through it,
        // as a hand on the widget would.
        canvas = window->findChild<DesktopCanvas*>();
    }
    // The hand moves the pointer down by `steps` of `by` points from `start` (global).
    void dragDown(Point start, int steps, double by) {
        // The first move goes from wherever the pointer is now to `start`, so the drag always
        // begins there. Each step is `by` desktop points, multiplied by the view's scale to get
        // widget points; 40 steps of 20 cover 800 points downward.
        const SimulatorView v = canvas->view();
        QPointF at = v.toWidget(start);
        canvas->movePointer(v.toWidget(world.desktop.pointer().location()), at);
        for (int i = 0; i < steps; ++i) {
            const QPointF next = at + QPointF(0, by * v.scale);
            canvas->movePointer(at, next);
            at = next;
        }
    }
};

// From y 900, 800 points down asks for y 1700, past the bottom of the second display, which is
// 1080 tall. The pointer is held on its last row, y 1079, and after one simulated second the Dock
// has moved to display 2.
TEST_F(SimulatorTest, PushingPastAFreeBottomEdgeBringsTheDockThereAndThePointerStaysOnTheDesktop) {
    ASSERT_EQ(world.desktop.dockPlacement().displayId(), DisplayId(1));
    dragDown({2500, 900}, 40, 20);
    world.executor.advance(std::chrono::seconds(1));
    EXPECT_EQ(world.desktop.dockPlacement().displayId(), DisplayId(2));
    EXPECT_EQ(world.desktop.pointer().location(), (Point{2500, 1079}));
}

// From y 100, 20 steps of 20 end at y 500, well inside the display, so the pointer lands exactly
// there and the Dock stays on display 1.
TEST_F(SimulatorTest, AMoveInsideADisplayDoesNotSummonTheDock) {
    dragDown({2500, 100}, 20, 20);
    world.executor.advance(std::chrono::seconds(1));
    EXPECT_EQ(world.desktop.dockPlacement().displayId(), DisplayId(1));
    EXPECT_NEAR(world.desktop.pointer().location().x, 2500, 1e-6);
    EXPECT_NEAR(world.desktop.pointer().location().y, 500, 1e-6);
}

// The plugged display is placed to the right of the two others, at x 3840. Rearranging puts
// displays 2 and 3 in a row below the main one. Three unplugs leave a single display, because the
// main one is not removed. The announcements arrive only once the executor runs; the plug, the
// rearrangement and the unplugs give at least four.
TEST_F(SimulatorTest, PlugUnplugAndRearrangeChangeTheDisplaysAndAnnounceIt) {
    int announcements = 0;
    auto seen = world.desktop.notifications().observe(notifications::screenParametersChanged,
                                                      [&] { ++announcements; });
    sim::DisplayWorld& displays = world.desktop.displayWorld();
    window->plugDisplay();
    ASSERT_EQ(displays.displays().size(), 3u);
    EXPECT_EQ(displays.boundsOf(displays.displays().back()), (Rect{3840, 0, 1920, 1080}));
    window->rearrangeDisplays(); // below the main display, in a row
    EXPECT_EQ(displays.boundsOf(*displays.display(2)), (Rect{0, 1080, 1920, 1080}));
    EXPECT_EQ(displays.boundsOf(*displays.display(3)), (Rect{1920, 1080, 1920, 1080}));
    window->unplugDisplay();
    window->unplugDisplay();
    window->unplugDisplay(); // the main display stays
    ASSERT_EQ(displays.displays().size(), 1u);
    EXPECT_EQ(displays.displays().front().id, DisplayId(1));
    world.executor.runUntilIdle();
    EXPECT_GE(announcements, 4);
}

TEST_F(SimulatorTest, ItsSwitchesFollowTheDesktopWhoeverChangesIt) {
    // The first check box stands for the accessibility permission and follows the desktop's
    // trusted state in both directions.
    auto* permission = window->findChildren<QCheckBox*>().at(0);
    ASSERT_TRUE(permission->isChecked());
    world.desktop.accessibility().setTrusted(false);
    world.executor.runUntilIdle();
    EXPECT_FALSE(permission->isChecked());
    permission->click();
    EXPECT_TRUE(world.desktop.accessibility().isProcessTrusted());

    // The third check box is reduce motion. Each change posts the accessibility display options
    // notification once, whether it comes from the box or from the desktop, so `posted` goes to 1
    // and then to 2.
    auto* reduceMotion = window->findChildren<QCheckBox*>().at(2);
    EXPECT_EQ(reduceMotion->text(), QStringLiteral("Reduce motion"));
    EXPECT_FALSE(reduceMotion->isChecked());
    int posted = 0;
    const auto subscription = world.desktop.notifications().observe(
        notifications::accessibilityDisplayOptionsDidChange, [&] { ++posted; });
    reduceMotion->click();
    world.executor.runUntilIdle();
    EXPECT_TRUE(world.desktop.reduceMotion().shouldReduceMotion());
    EXPECT_EQ(posted, 1) << "the application hears of the change";
    world.desktop.reduceMotion().setOn(false);
    world.executor.runUntilIdle();
    EXPECT_FALSE(reduceMotion->isChecked());
    EXPECT_EQ(posted, 2);
}

// A person can make the Dock slow to come back: slow to be launched again, and slow to show its bar.
TEST_F(SimulatorTest, TheDocksDelaysAreSetInTheWindow) {
    // The spin boxes write straight into the Dock's parameters. With a 2.5 s relaunch delay the
    // Dock is still down at 2.4 s and up at 2.6 s. Its bar enters the tree only after the further
    // 6 s bar delay.
    window->relaunchDelay()->setValue(2.5);
    window->barDelay()->setValue(6);
    EXPECT_EQ(world.desktop.dock().parameters().relaunchDelay, seconds(2.5));
    EXPECT_EQ(world.desktop.dockPlacement().parameters().barAppearDelay, seconds(6));
    world.desktop.dock().exit();
    world.executor.advance(seconds(2.4));
    EXPECT_FALSE(world.desktop.dock().isRunning());
    world.executor.advance(seconds(0.2));
    EXPECT_TRUE(world.desktop.dock().isRunning());
    EXPECT_FALSE(world.desktop.dockPlacement().barInTree());
    world.executor.advance(seconds(6));
    EXPECT_TRUE(world.desktop.dockPlacement().barInTree());
}

// Only the windows theme turns reduce motion on, and only when effects are off. For xcb, wayland
// and offscreen the answer is false even with effects off.
TEST(HostReduceMotion, OnlyAThemeThatReadsTheDesktopsEffectsSettingCanTurnItOn) {
    EXPECT_TRUE(HostReduceMotion::fromUiEffects(QStringLiteral("windows"), false));
    EXPECT_FALSE(HostReduceMotion::fromUiEffects(QStringLiteral("windows"), true));
    for (const char* name : {"xcb", "wayland", "offscreen"})
        EXPECT_FALSE(HostReduceMotion::fromUiEffects(QLatin1String(name), false)) << name;
}

// The run's pictures, written to a folder and shown on the displays, as the program meets them:
// through the screens of the platform layer, read by the program's wallpaper source from the files.
struct SimulatorPicturesTest : ::testing::Test {
    // The pictures are written at 192 by 108 into the temporary folder and handed to the default
    // displays and to the window. They are then read back through the host file lookup and
    // thumbnailer, so the wallpaper source works from real files.
    SimWorld world;
    QTemporaryDir folder;
    host::QtFiles files;
    host::LocalFiles lookup;
    host::ImageReaderThumbnailer thumbnails;
    std::vector<QUrl> pictures;
    std::unique_ptr<DesktopSimulatorWindow> window;
    Wallpapers wallpapers{world.executor, world.background, world.desktop.screens(), lookup, thumbnails};

    SimulatorPicturesTest() {
        auto written =
            sim::writeDesktopPictures(files, folder.path() + QStringLiteral("/pictures"), {192, 108});
        // std::get throws if the write failed and the variant holds an error instead of the list.
        pictures = std::get<std::vector<QUrl>>(written);
        DesktopSimulatorWindow::attachDefaultDisplays(world.desktop, 2, pictures);
        world.executor.runUntilIdle();
        window = std::make_unique<DesktopSimulatorWindow>(world.desktop, pictures);
    }
    // This is recomputed on each call, so a display plugged in later is included.
    std::vector<DisplayInfo> displays() {
        return DisplayInfo::activeDisplays(world.desktop.displays(), world.desktop.screens());
    }
    // What the program's wallpaper source holds for each display, after a refresh.
    std::vector<QUrl> shownPictures() {
        // The refresh is queued work. Running the executor to idle lets the images load before
        // they are read.
        wallpapers.refresh(displays());
        world.executor.runUntilIdle();
        std::vector<QUrl> shown;
        for (const DisplayInfo& d : displays()) {
            EXPECT_FALSE(wallpapers.images().value(d.uuid).isNull()) << d.uuid.toStdString();
            shown.push_back(wallpapers.sources().value(d.uuid));
        }
        return shown;
    }
};

TEST_F(SimulatorPicturesTest,
       EveryDisplayHasAPictureAndTheNextOneReachesTheWallpapersOfTheDisplayUnderThePointer) {
    // After setup, each screen has an image URL, and displays 1 and 2 show the first and second
    // pictures. Warping the pointer to x 2500 puts it on display 2, so the next picture changes
    // only that display, from the second picture to the third, and posts no screen change.
    ASSERT_EQ(pictures.size(), std::size_t(sim::desktopPictureCount));
    Screens& screens = world.desktop.screens();
    for (ScreenRef screen : screens.screens())
        EXPECT_TRUE(screens.desktopImageURL(screen).has_value());
    EXPECT_EQ(shownPictures(), (std::vector<QUrl>{pictures[0], pictures[1]}));
    const QImage before = wallpapers.images().value(displays()[1].uuid);

    int announcements = 0;
    auto seen = world.desktop.notifications().observe(notifications::screenParametersChanged,
                                                      [&] { ++announcements; });
    world.desktop.pointer().warp({2500, 500});
    window->showNextPicture();
    EXPECT_EQ(shownPictures(), (std::vector<QUrl>{pictures[0], pictures[2]}));
    EXPECT_EQ(announcements, 0); // the system announces no new picture
    EXPECT_NE(wallpapers.images().value(displays()[1].uuid), before);
    // The plugged display is expected to show the third picture, the same one display 2 now shows.
    window->plugDisplay(); // the next display gets the next picture
    EXPECT_EQ(shownPictures().back(), pictures[2]);
}

// The next picture wraps from the last to the first. A display with no picture, or with a file not
// in the list, starts at the first, and an empty list gives no picture.
TEST(DesktopPictures, TheNextPictureGoesRoundAndAStrangerStartsAtTheFirst) {
    const std::vector<QUrl> pictures{QUrl(QStringLiteral("file:///a.jpg")),
                                     QUrl(QStringLiteral("file:///b.jpg"))};
    EXPECT_EQ(sim::nextDesktopPicture(pictures, pictures[0]), pictures[1]);
    EXPECT_EQ(sim::nextDesktopPicture(pictures, pictures[1]), pictures[0]);
    EXPECT_EQ(sim::nextDesktopPicture(pictures, std::nullopt), pictures[0]);
    EXPECT_EQ(sim::nextDesktopPicture(pictures, QUrl(QStringLiteral("file:///own.png"))), pictures[0]);
    EXPECT_EQ(sim::nextDesktopPicture({}, pictures[0]), std::nullopt);
}

// A later start finds the pictures of an earlier one and paints only what is missing.
TEST(DesktopPictures, PicturesAlreadyWrittenAreKept) {
    // The first picture's contents are replaced by a marker, and the second file is deleted. The
    // second write must return the same URLs, leave the marker untouched, and paint only the
    // missing file.
    QTemporaryDir scratch;
    host::QtFiles files;
    const QString folder = scratch.filePath(QStringLiteral("pictures"));
    const auto first = std::get<std::vector<QUrl>>(sim::writeDesktopPictures(files, folder, {48, 27}));
    ASSERT_FALSE(files.replaceAtomically(first[0].toLocalFile(), QByteArrayLiteral("kept")));
    ASSERT_TRUE(QFile::remove(first[1].toLocalFile()));
    const auto again = std::get<std::vector<QUrl>>(sim::writeDesktopPictures(files, folder, {48, 27}));
    EXPECT_EQ(again, first);
    EXPECT_EQ(std::get<QByteArray>(files.readWholeFile(first[0].toLocalFile(), 1024)),
              QByteArrayLiteral("kept"));
    EXPECT_FALSE(QImage(first[1].toLocalFile()).isNull()); // painted again
}

// A plain file named taken stands where the parent folder must go, so making taken/pictures fails.
// The result then holds a FileError whose description says it is not a folder.
TEST(DesktopPictures, AFolderThatCannotBeMadeIsReported) {
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    host::QtFiles files;
    auto written = sim::writeDesktopPictures(files, scratch.filePath(QStringLiteral("taken/pictures")));
    ASSERT_TRUE(std::holds_alternative<FileError>(written));
    EXPECT_THAT(std::get<FileError>(written).description.toStdString(), ::testing::HasSubstr("not a folder"));
}

} // namespace
} // namespace plenthorn::testing
