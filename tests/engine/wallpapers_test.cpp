#include "common/sim_fixture.h"
#include "platform/host/image_reader_thumbnailer.h"
#include "support/test_backgrounds.h"

#include "engine/wallpapers.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace plenthorn;

namespace {

QImage filled(QSize size, Qt::GlobalColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

DisplayInfo display(DisplayId id, const char* uuid) {
    DisplayInfo info;
    info.id = id;
    info.uuid = QString::fromLatin1(uuid);
    return info;
}

// Counts the emissions of a signal.
struct Emissions {
    int count = 0;
    template <class Sender, class Signal> Emissions(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, [this] { ++count; });
    }
};

class WallpapersTest : public plenthorn::testing::SimTest {
protected:
    sim::FileTree& files = world.desktop.fileTree();
    sim::DisplayWorld& screens = world.desktop.displayWorld();
    // Display 3 has no screen.
    const std::vector<DisplayInfo> displays = {display(1, "UUID-A"), display(2, "UUID-B"),
                                               display(3, "UUID-C")};

    WallpapersTest() {
        screens.attach({.id = 1, .bounds = {0, 0, 1920, 1080}, .uuid = QStringLiteral("UUID-A")});
        screens.attach({.id = 2, .bounds = {1920, 0, 1920, 1080}, .uuid = QStringLiteral("UUID-B")});
        world.executor.runUntilIdle(); // the screen-parameters notifications
    }

    std::unique_ptr<Wallpapers> make(BackgroundExecutor& background) {
        return std::make_unique<Wallpapers>(world.executor, background, world.desktop.screens(), files,
                                            files);
    }
    void setPicture(DisplayId id, std::optional<QUrl> url) {
        screens.display(id)->screen.desktopPicture = url;
    }
    // A picture file at `path` shown on display `id`.
    QUrl show(DisplayId id, const QString& path, const QImage& image) {
        files.addPicture(path, image);
        setPicture(id, sim::FileTree::url(path));
        return sim::FileTree::url(path);
    }
};

struct SourceCase {
    const char* url;
    bool usable;
    bool protectedPath; // rejected before the file system is asked anything
};

} // namespace

TEST_F(WallpapersTest, OnlyExistingFilesOutsideTheProtectedFoldersAreUsable) {
    for (const char* path :
         {"/Users/ann/Pictures/beach.jpg", "/Users/ann/desktop/a.jpg", "/Users/ann/Desktop/a.jpg",
          "/Users/ann/Desktop Pictures/a.jpg", "/Users/ann/Downloads2/a.jpg", "/Users/ann/Documents/a.jpg",
          "/Users/ann/Library/Mobile Documents/x/a.jpg",
          "/Users/ann/Pictures/Photos Library.photoslibrary/originals/a.jpg",
          "/Library/Desktop Pictures/Hills.heic", "/Users/annie/Desktop/a.jpg"})
        files.addPicture(QString::fromUtf8(path), filled({4, 4}, Qt::red));
    files.addFolder(QStringLiteral("/Users/ann/Pictures/Folder"));

    const SourceCase cases[] = {
        {"file:///Users/ann/Pictures/beach.jpg", true, false},
        {"file://localhost/Users/ann/Pictures/beach.jpg", true, false},
        {"file:///Users/ann/Pictures/beach.jpg/", true, false},
        {"file:///Library/Desktop%20Pictures/Hills.heic", true, false},
        {"file:///Users/ann/desktop/a.jpg", true, false},
        {"file:///Users/annie/Desktop/a.jpg", true, false},
        {"file:///Users/ann/Desktop/a.jpg", false, true},
        {"file://localhost/Users/ann/Desktop/a.jpg", false, true},
        {"file:///Users/ann/Desk%74op/a.jpg", false, true},
        {"file:///Users/ann/Desktop%20Pictures/a.jpg", false, true},
        {"file:///Users/ann/Documents/a.jpg", false, true},
        {"file:///Users/ann/Downloads2/a.jpg", false, true},
        {"file:///Users/ann/Library/Mobile%20Documents/x/a.jpg", false, true},
        {"file:///Users/ann/Pictures/Photos%20Library.photoslibrary/originals/a.jpg", false, true},
        {"file:///Users/ann/Pictures/Folder", false, false},
        {"file:///Users/ann/Pictures/gone.jpg", false, false},
        {"https://example.org/Users/ann/Pictures/beach.jpg", false, true},
    };
    auto wallpapers = make(world.background);
    for (const SourceCase& c : cases) {
        files.clearRecords();
        EXPECT_EQ(wallpapers->isUsableSource(QUrl(QString::fromUtf8(c.url))), c.usable) << c.url;
        EXPECT_EQ(files.probedPaths().isEmpty(), c.protectedPath) << c.url;
        EXPECT_TRUE(files.decodedPaths().isEmpty()) << c.url;
    }
}

TEST_F(WallpapersTest, LoadsOncePerChangedDisplay) {
    auto wallpapers = make(world.background);
    Emissions changed(wallpapers.get(), &Wallpapers::imagesChanged);
    const QUrl a = show(1, QStringLiteral("/Library/Desktop Pictures/a.png"), filled({800, 400}, Qt::red));
    show(2, QStringLiteral("/Users/ann/Pictures/b.png"), filled({100, 50}, Qt::blue));

    wallpapers->refresh(displays);
    EXPECT_EQ(wallpapers->sources().size(), 2); // set before the loads have run
    EXPECT_TRUE(wallpapers->images().isEmpty());
    world.executor.runUntilIdle();
    wallpapers->refresh(displays);
    world.executor.runUntilIdle();
    EXPECT_EQ(files.decodedPaths().size(), 2);
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(wallpapers->images().value(QStringLiteral("UUID-A")).size(), QSize(640, 320));
    EXPECT_EQ(wallpapers->images().value(QStringLiteral("UUID-A")).deviceIndependentSize(), QSizeF(640, 320));
    EXPECT_EQ(wallpapers->images().value(QStringLiteral("UUID-B")).pixelColor(0, 0), QColor(Qt::blue));

    // A changed picture loads again; a display without a picture, or one that left, keeps its entries.
    show(2, QStringLiteral("/Users/ann/Pictures/c.png"), filled({10, 10}, Qt::green));
    setPicture(1, std::nullopt);
    wallpapers->refresh(displays);
    world.executor.runUntilIdle();
    EXPECT_EQ(files.decodedPaths().size(), 3);
    EXPECT_EQ(wallpapers->sources().value(QStringLiteral("UUID-A")), a);
    EXPECT_EQ(wallpapers->images().value(QStringLiteral("UUID-B")).pixelColor(0, 0), QColor(Qt::green));
    setPicture(1, a);
    wallpapers->refresh({displays[0]});
    wallpapers->refresh(displays);
    world.executor.runUntilIdle();
    EXPECT_EQ(files.decodedPaths().size(), 3);
    EXPECT_EQ(wallpapers->images().size(), 2);
}

// The model refreshes after every display change; only a view that shows the pictures makes that decode.
TEST_F(WallpapersTest, RefreshesWhileShownDecodeOnlyWhileAViewShowsThePictures) {
    auto wallpapers = make(world.background);
    show(1, QStringLiteral("/Users/ann/Pictures/a.png"), filled({10, 10}, Qt::red));
    const auto refreshed = [&] {
        wallpapers->refreshWhileShown(displays);
        world.executor.runUntilIdle();
        return files.decodedPaths().size();
    };
    EXPECT_EQ(refreshed(), 0u) << "no view";
    EXPECT_TRUE(wallpapers->sources().isEmpty()) << "so that a view shown later loads it";
    auto panel = std::make_unique<QObject>();
    QObject settings;
    wallpapers->setShownBy(panel.get(), true);
    wallpapers->setShownBy(&settings, true);
    EXPECT_EQ(refreshed(), 1u);
    show(1, QStringLiteral("/Users/ann/Pictures/b.png"), filled({10, 10}, Qt::blue));
    wallpapers->setShownBy(&settings, false);
    EXPECT_EQ(refreshed(), 2u) << "the panel still shows them";
    show(1, QStringLiteral("/Users/ann/Pictures/c.png"), filled({10, 10}, Qt::green));
    panel.reset(); // destroyed while shown
    EXPECT_EQ(refreshed(), 2u);
    wallpapers->setShownBy(&settings, true);
    EXPECT_EQ(refreshed(), 3u);
    EXPECT_EQ(wallpapers->images().value(QStringLiteral("UUID-A")).pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(WallpapersTest, AnUndecodableOrUnusablePictureKeepsThePreviousImage) {
    auto wallpapers = make(world.background);
    show(1, QStringLiteral("/Users/ann/Pictures/good.png"), filled({8, 8}, Qt::red));
    wallpapers->refresh({displays[0]});
    world.executor.runUntilIdle();

    const QString broken = QStringLiteral("/Users/ann/Pictures/broken.heic");
    files.addUndecodableFile(broken);
    setPicture(1, sim::FileTree::url(broken));
    Emissions changed(wallpapers.get(), &Wallpapers::imagesChanged);
    wallpapers->refresh({displays[0]});
    wallpapers->refresh({displays[0]});
    world.executor.runUntilIdle();
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(files.decodedPaths().count(broken), 1); // not retried for the same URL
    EXPECT_EQ(wallpapers->sources().value(QStringLiteral("UUID-A")), sim::FileTree::url(broken));
    EXPECT_EQ(wallpapers->images().value(QStringLiteral("UUID-A")).pixelColor(0, 0), QColor(Qt::red));

    // A picture that vanished or moved into a protected folder leaves sources alone as well.
    setPicture(1, sim::FileTree::url(QStringLiteral("/Users/ann/Pictures/gone.png")));
    wallpapers->refresh({displays[0]});
    show(1, QStringLiteral("/Users/ann/Desktop/shot.png"), filled({8, 8}, Qt::blue));
    wallpapers->refresh({displays[0]});
    world.executor.runUntilIdle();
    EXPECT_EQ(wallpapers->sources().value(QStringLiteral("UUID-A")), sim::FileTree::url(broken));
    EXPECT_EQ(files.decodedPaths().size(), 2);
}

// Loads for one display that overlap: each picture's load is held, then they finish in `finishing`
// order (positions in the order they started). An undecodable picture has no colour.
TEST_F(WallpapersTest, EveryLoadStoresItsImageUnlessANewerOneAlreadyHas) {
    struct Case {
        const char* name;
        std::vector<std::optional<Qt::GlobalColor>> pictures;
        std::vector<int> finishing;
        Qt::GlobalColor shown;
    };
    const Case cases[] = {
        {"older first", {Qt::red, Qt::blue}, {0, 1}, Qt::blue},
        {"older last is dropped", {Qt::red, Qt::blue}, {1, 0}, Qt::blue},
        {"older stored while the newest fails", {Qt::red, Qt::green, std::nullopt}, {0, 1, 2}, Qt::green},
        {"newest fails after the one before", {Qt::green, std::nullopt}, {0, 1}, Qt::green},
        {"newest fails first", {Qt::green, std::nullopt}, {1, 0}, Qt::green},
        {"middle one last is dropped", {Qt::red, Qt::green, Qt::blue}, {0, 2, 1}, Qt::blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldBackground held;
        auto wallpapers = make(held);
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            const QString path = QStringLiteral("/Users/ann/Pictures/%1.png").arg(i);
            if (c.pictures[i])
                show(1, path, filled({8, 8}, *c.pictures[i]));
            else {
                files.addUndecodableFile(path);
                setPicture(1, sim::FileTree::url(path));
            }
            wallpapers->refresh({displays[0]});
        }
        ASSERT_EQ(held.pending(), int(c.pictures.size()));
        std::vector<int> pending(c.pictures.size());
        std::iota(pending.begin(), pending.end(), 0);
        for (int load : c.finishing) {
            const auto at = std::find(pending.begin(), pending.end(), load);
            held.release(int(at - pending.begin()));
            pending.erase(at);
            world.executor.runUntilIdle();
        }
        EXPECT_EQ(wallpapers->images().value(QStringLiteral("UUID-A")).pixelColor(0, 0), QColor(c.shown));
    }
}

TEST_F(WallpapersTest, ALoadThatOutlivesItsOwnerStoresNothing) {
    HeldBackground held;
    auto wallpapers = make(held);
    show(1, QStringLiteral("/Users/ann/Pictures/a.png"), filled({8, 8}, Qt::red));
    wallpapers->refresh({displays[0]});
    wallpapers.reset();
    held.releaseAll();
    EXPECT_EQ(world.executor.runUntilIdle(), 1);
}

TEST_F(WallpapersTest, ALoadedImageMeasuresInPointsWhatItHasInPixels) {
    // The image reader takes "@2x" in a file name for a device pixel ratio of 2.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hills@2x.png"));
    ASSERT_TRUE(filled({1280, 720}, Qt::red).save(path));
    const host::ImageReaderThumbnailer thumbnailer;
    const Wallpapers wallpapers(world.executor, world.background, world.desktop.screens(), files,
                                thumbnailer);
    const std::optional<QImage> image = wallpapers.loadImage(QUrl::fromLocalFile(path));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->deviceIndependentSize(), QSizeF(640, 360));
    EXPECT_EQ(wallpapers.loadImage(QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png")))),
              std::nullopt);
}

// Displays come and go one at a time: the entries of the connected ones and of the few that left last
// stay; older ones are dropped, load again when their display returns, and a late load stores nothing.
TEST_F(WallpapersTest, KeepsTheConnectedDisplaysAndTheFewThatLeftLast) {
    HeldBackground held;
    auto wallpapers = make(held);
    show(1, QStringLiteral("/Users/ann/Pictures/main.png"), filled({8, 8}, Qt::blue));
    const int visitors = int(Wallpapers::keptAbsentDisplays) + 2;
    std::vector<DisplayInfo> seen;
    for (int i = 0; i < visitors; ++i) {
        const DisplayId id = 10 + DisplayId(i);
        const QString uuid = QStringLiteral("VISITOR-%1").arg(i);
        screens.attach({.id = id, .bounds = {3840, 0, 800, 600}, .uuid = uuid});
        show(id, QStringLiteral("/Users/ann/Pictures/%1.png").arg(i), filled({8, 8}, Qt::red));
        seen.push_back(display(id, uuid.toLatin1().constData()));
        wallpapers->refresh({displays[0], seen.back()});
        if (i > 0) // the first visitor's load is still running when its entries are dropped
            held.release(held.pending() - 1);
        world.executor.runUntilIdle();
    }
    held.releaseAll();
    world.executor.runUntilIdle();

    QStringList kept = wallpapers->images().keys();
    kept.sort();
    EXPECT_EQ(kept, (QStringList{QStringLiteral("UUID-A"), QStringLiteral("VISITOR-1"),
                                 QStringLiteral("VISITOR-2"), QStringLiteral("VISITOR-3"),
                                 QStringLiteral("VISITOR-4"), QStringLiteral("VISITOR-5")}));
    EXPECT_FALSE(wallpapers->sources().contains(QStringLiteral("VISITOR-0")));

    // The first visitor comes back: its picture loads again, and the longest absent one goes.
    const qsizetype decoded = files.decodedPaths().size();
    Emissions changed(wallpapers.get(), &Wallpapers::imagesChanged);
    wallpapers->refresh({displays[0], seen.front()});
    EXPECT_EQ(changed.count, 1);
    EXPECT_FALSE(wallpapers->images().contains(QStringLiteral("VISITOR-1")));
    held.releaseAll();
    world.executor.runUntilIdle();
    EXPECT_EQ(files.decodedPaths().size(), decoded + 1);
    EXPECT_EQ(wallpapers->images().value(QStringLiteral("VISITOR-0")).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(wallpapers->images().size(), qsizetype(2 + Wallpapers::keptAbsentDisplays));
}
