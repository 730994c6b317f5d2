// Reading the Dock's items from its preferences, the files that exist and the running applications;
// the delayed reload after the running applications change; and the icon cache.
#include "platform/host/thread_pool_background.h"
#include "platform/sim/file_tree.h"
#include "platform/sim/preference_store.h"
#include "platform/sim/running_apps.h"
#include "platform/sim/workspace_icons.h"
#include "support/test_backgrounds.h"
#include "support/virtual_executor.h"
#include "views/dock_contents.h"

#include <gtest/gtest.h>

#include <thread>

using namespace plenthorn;

namespace {

using Dictionary = PrefValue::Dictionary;
using Array = PrefValue::Array;

// Builds a Dock preference entry, nested as tile-data, then file-data, then _CFURLString. The URL
// type is 15.
PrefValue entry(const char* url) {
    return Dictionary{{"tile-data", Dictionary{{"file-data", Dictionary{{"_CFURLString", url},
                                                                        {"_CFURLStringType", 15}}}}}};
}

// A file URL with a trailing slash, the form the Dock writes for bundle paths.
PrefValue fileEntry(const QString& path) {
    return entry(qPrintable(QUrl::fromLocalFile(path).toString() + u'/'));
}

PrefValue entries(std::initializer_list<QString> paths) {
    Array out;
    for (const QString& p : paths)
        out.push_back(fileEntry(p));
    return out;
}

// Each loaded list begins with an Item for this Finder path.
const QString finder = QStringLiteral("/System/Library/CoreServices/Finder.app");
const QString mail = QStringLiteral("/System/Applications/Mail.app");
const QString notes = QStringLiteral("/System/Applications/Notes.app");
const QString a = QStringLiteral("/Applications/A.app");
const QString b = QStringLiteral("/Applications/B.app");
const QString c = QStringLiteral("/Applications/C.app");
const QString r = QStringLiteral("/Applications/Recent.app");
// The same Safari bundle seen under the cryptex prefix. normalizedPath maps it to the plain system
// path below.
const QString cryptexSafari =
    QStringLiteral("/System/Volumes/Preboot/Cryptexes/App/System/Applications/Safari.app");
const QString safari = QStringLiteral("/System/Applications/Safari.app");

// A simulated running app: its bundle path and its activation policy, regular by default.
struct Running {
    QString path;
    ActivationPolicy policy = ActivationPolicy::regular;
};

// Flattens tiles to their ids, which encode kind, position and path, for comparison as a list.
QStringList ids(const std::vector<DockTile>& tiles) {
    QStringList out;
    for (const DockTile& t : tiles)
        out << t.id;
    return out;
}

class DockContentsWorld : public ::testing::Test {
protected:
    VirtualExecutor executor;
    // Holds background work until it is released, so tests can count pending reads and choose when
    // they finish.
    HeldBackground background;
    sim::PreferenceStore store;
    sim::PreferenceClient preferences{store};
    sim::FileTree files;
    sim::RunningApps apps;
    sim::WorkspaceIcons icons;
    DockContents::Sources sources{preferences, files, apps};

    void set(const char* key, std::optional<PrefValue> value) {
        store.write(DockContents::domain, QString::fromLatin1(key), value);
    }
    ProcessId launch(const QString& path, ActivationPolicy policy = ActivationPolicy::regular) {
        // The bundle id is "id." followed by the last path component, so "/Applications/A.app"
        // gives "id.A.app".
        return apps.launch(QStringLiteral("id.") + path.section(u'/', -1), path, policy);
    }
    std::unique_ptr<DockContents> make() {
        return std::make_unique<DockContents>(executor, background, sources, icons);
    }
};

} // namespace

TEST_F(DockContentsWorld, TilesPerPreferenceShape) {
    struct Case {
        const char* name;
        std::map<const char*, PrefValue> prefs;
        QStringList existing;
        std::vector<Running> running;
        QStringList ids;
        bool trashFull = false;
    };
    // Both paths exist as folders, so only the shape of each entry decides whether it yields a
    // tile. B and C also exist but appear only as a non-file URL and as a bare path.
    const QString badEntries[] = {a, QStringLiteral("/Applications/My App.app")};
    const Case cases[] = {
        {"no kept apps on record: the fallback apps that exist",
         {},
         {mail, notes},
         {},
         {"finder", "app-0-" + mail, "app-1-" + notes, "divider-others", "trash"}},
        {"kept apps empty: no fallback",
         {{"persistent-apps", Array{}}},
         {mail},
         {},
         {"finder", "divider-others", "trash"}},
        {"kept apps mistyped: no fallback",
         {{"persistent-apps", "Safari"}},
         {mail},
         {},
         {"finder", "divider-others", "trash"}},
        {"an array that holds something else than dictionaries counts as nothing",
         {{"persistent-apps", Array{fileEntry(a), "B"}}},
         {a},
         {},
         {"finder", "divider-others", "trash"}},
        {"entries without a usable path are skipped",
         {{"persistent-apps",
           Array{entry("file:///Applications/A.app/"), Dictionary{{"tile-data", "x"}}, Dictionary{},
                 Dictionary{{"tile-data", Dictionary{{"file-data", Dictionary{{"_CFURLString", 7}}}}}},
                 entry("https://example.com/B.app"), entry("/Applications/C.app"),
                 entry("file:///Applications/My%20App.app/"), entry("file:///Applications/Missing.app/")}}},
         {badEntries[0], badEntries[1], b, c},
         {},
         {"finder", "app-0-" + a, "app-1-/Applications/My App.app", "divider-others", "trash"}},
        {"duplicated kept apps keep both tiles",
         {{"persistent-apps", entries({a, a})}},
         {a},
         {},
         {"finder", "app-0-" + a, "app-1-" + a, "divider-others", "trash"}},
        {"a kept app under the cryptex prefix is the same app as the one running without it",
         {{"persistent-apps", entries({cryptexSafari})}},
         {cryptexSafari},
         {{safari}},
         {"finder", "app-0-" + cryptexSafari, "divider-others", "trash"}},
        {"running regular apps that are not kept follow the recents divider",
         {{"persistent-apps", entries({a})}},
         {a},
         {{a}, {b}, {c, ActivationPolicy::accessory}, {finder}, {r, ActivationPolicy::prohibited}},
         {"finder", "app-0-" + a, "divider-recents", "extra-0-" + b, "divider-others", "trash"}},
        {"recents off: no divider and no recent apps, but running apps still follow",
         {{"persistent-apps", entries({a})}, {"show-recents", false}, {"recent-apps", entries({r})}},
         {a, r},
         {{b}},
         {"finder", "app-0-" + a, "extra-0-" + b, "divider-others", "trash"}},
        {"nothing beyond the kept apps: no recents divider",
         {{"persistent-apps", entries({a})}, {"recent-apps", entries({a})}},
         {a},
         {{a}},
         {"finder", "app-0-" + a, "divider-others", "trash"}},
        {"a recent app that is also running comes once, where it runs; missing recents are left out",
         {{"persistent-apps", Array{}}, {"recent-apps", entries({r, b, c})}},
         {r, b},
         {{b}},
         {"finder", "divider-recents", "extra-0-" + b, "extra-1-" + r, "divider-others", "trash"}},
        {"recents set to something else than a Boolean count as on",
         {{"persistent-apps", Array{}}, {"show-recents", "NO"}, {"recent-apps", entries({r})}},
         {r},
         {},
         {"finder", "divider-recents", "extra-0-" + r, "divider-others", "trash"}},
        {"kept folders and files that exist, numbered among those kept; a full trash",
         {{"persistent-apps", Array{}},
          {"persistent-others", entries({"/Users/ann/Gone", "/Users/ann/Downloads", "/Users/ann/a.pdf"})},
          {"trash-full", true}},
         {"/Users/ann/Downloads", "/Users/ann/a.pdf"},
         {},
         {"finder", "divider-others", "other-0-/Users/ann/Downloads", "other-1-/Users/ann/a.pdf", "trash"},
         true},
        {"a trash flag that is not a Boolean reads as empty",
         {{"persistent-apps", Array{}}, {"trash-full", 1}},
         {},
         {},
         {"finder", "divider-others", "trash"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets its own store, file tree and running apps, so no state carries over. Tile
        // ids number kept apps "app-N", running or recent extras "extra-N" and kept others
        // "other-N", each counted within its own group.
        sim::PreferenceStore freshStore;
        sim::PreferenceClient client(freshStore);
        sim::FileTree tree;
        sim::RunningApps running;
        for (const auto& [key, value] : k.prefs)
            freshStore.write(DockContents::domain, QString::fromLatin1(key), value);
        for (const QString& p : k.existing)
            tree.addFolder(p);
        for (const Running& app : k.running)
            running.launch(QStringLiteral("id"), app.path, app.policy);
        const std::vector<DockTile> tiles = DockContents::loadTiles({client, tree, running});
        EXPECT_EQ(ids(tiles), k.ids);
        ASSERT_FALSE(tiles.empty());
        EXPECT_EQ(tiles.front().kind, DockTile::Kind(DockTile::Item{finder}));
        // The trash's fullness comes only from a Boolean trash-full, so the non-Boolean 1 case
        // reads as empty.
        EXPECT_EQ(tiles.back().kind, DockTile::Kind(DockTile::Trash{k.trashFull}));
    }
}

TEST_F(DockContentsWorld, PathOfAnEntryAndTheNormalizedPath) {
    // The %20 is decoded, a localhost host is accepted, and the trailing slash is removed. A bare
    // path is not a file URL and gives nullopt.
    EXPECT_EQ(DockContents::path(entry("file:///Applications/A%20B.app/")), "/Applications/A B.app");
    EXPECT_EQ(DockContents::path(entry("file://localhost/Applications/A.app/")), "/Applications/A.app");
    EXPECT_EQ(DockContents::path(entry("/Applications/A.app")), std::nullopt); // a URL, but not a file URL
    EXPECT_EQ(DockContents::normalizedPath(cryptexSafari + u'/'), safari);
    // Only one trailing slash is removed: "/A.app//" becomes "/A.app/".
    EXPECT_EQ(DockContents::normalizedPath(QStringLiteral("/A.app//")), "/A.app/");
}

TEST_F(DockContentsWorld, LoadingSynchronizesFirstSoAnotherProcessesChangeIsSeen) {
    set("persistent-apps", Array{});
    auto contents = make();
    EXPECT_EQ(ids(contents->tiles()), (QStringList{"finder", "divider-others", "trash"}));
    files.addFolder(a);
    set("persistent-apps", entries({a})); // the Dock writes; this process's cache is stale until synchronized
    // The store changes after construction, and loadTiles still sees the new value. Reading with a
    // stale cache would return the old, empty list.
    EXPECT_EQ(ids(contents->loadTiles()), (QStringList{"finder", "app-0-" + a, "divider-others", "trash"}));
}

TEST_F(DockContentsWorld, BurstOfQuitsReloadsOnce0Point4SecondsAfterTheLast) {
    set("persistent-apps", Array{});
    const ProcessId pids[] = {launch(a), launch(b), launch(c)};
    auto contents = make();
    // Three running apps not kept give Finder, the recents divider, three extras, the others
    // divider and the trash, seven tiles in all.
    ASSERT_EQ(contents->tiles().size(), 7u); // finder, divider, three extras, divider, trash
    int changes = 0;
    QObject::connect(contents.get(), &DockContents::tilesChanged, [&] { ++changes; });

    // Removals happen at 0 s, 0.1 s and 0.3 s. Each one restarts the 0.4 s delay, so the single
    // read is due at 0.7 s. At 0.699 s nothing is pending, and at 0.7 s one read is.
    apps.remove(pids[0]);
    executor.runUntilIdle();
    executor.advance(seconds(0.1));
    apps.remove(pids[1]);
    executor.runUntilIdle();
    executor.advance(seconds(0.2));
    apps.remove(pids[2]);
    executor.runUntilIdle();
    executor.advance(seconds(0.399));
    EXPECT_EQ(background.pending(), 0);
    executor.advance(seconds(0.001));
    ASSERT_EQ(background.pending(), 1); // one read, off the main thread
    // The signal waits until the background read is released and its result reaches the main
    // thread.
    EXPECT_EQ(changes, 0);
    background.release();
    executor.runUntilIdle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ids(contents->tiles()), (QStringList{"finder", "divider-others", "trash"}));
    // After the read nothing else is scheduled, even 5 s later.
    executor.advance(seconds(5));
    EXPECT_EQ(background.pending(), 0);
}

TEST_F(DockContentsWorld, ReadOvertakenByANewerRequestStoresNothing) {
    set("persistent-apps", Array{});
    auto contents = make();
    int changes = 0;
    QObject::connect(contents.get(), &DockContents::tilesChanged, [&] { ++changes; });
    launch(a);
    executor.runUntilIdle();
    executor.advance(DockContents::refreshDelay);
    ASSERT_EQ(background.pending(), 1);
    // B launches while the first read is still held. That read's result is discarded once
    // released, so no signal fires, and a second read after the delay delivers both extras.
    launch(b); // a newer request while the first read is under way
    executor.runUntilIdle();
    background.release();
    executor.runUntilIdle();
    EXPECT_EQ(changes, 0);
    executor.advance(DockContents::refreshDelay);
    ASSERT_EQ(background.pending(), 1);
    background.release();
    executor.runUntilIdle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ids(contents->tiles()), (QStringList{"finder", "divider-recents", "extra-0-" + a,
                                                   "extra-1-" + b, "divider-others", "trash"}));
}

TEST_F(DockContentsWorld, UnchangedListNotifiesNobodyAndAGoneInstanceIsLeftAlone) {
    set("persistent-apps", Array{});
    auto contents = make();
    int changes = 0;
    QObject::connect(contents.get(), &DockContents::tilesChanged, [&] { ++changes; });
    // An accessory app gets no Dock tile, so the reloaded list equals the old one and no signal is
    // sent.
    launch(c, ActivationPolicy::accessory); // no Dock icon
    executor.runUntilIdle();
    executor.advance(DockContents::refreshDelay);
    background.releaseAll();
    executor.runUntilIdle();
    EXPECT_EQ(changes, 0);

    launch(a);
    executor.runUntilIdle();
    // Destroying the contents while a reload is only scheduled means no read is ever queued.
    contents.reset(); // with a reload pending
    executor.advance(DockContents::refreshDelay);
    EXPECT_EQ(background.pending(), 0);

    contents = make();
    launch(b);
    executor.runUntilIdle();
    executor.advance(DockContents::refreshDelay);
    ASSERT_EQ(background.pending(), 1);
    // Destroying the contents during a read, then releasing it, must not reach the destroyed
    // object. The test passes if this runs without fault.
    contents.reset(); // with the read under way
    background.releaseAll();
    executor.runUntilIdle();
}

TEST_F(DockContentsWorld, IconsAreLookedUpOncePerPathAndTheTrashFallsBackToItsSymbol) {
    auto contents = make();
    // A divider has no icon. An app's icon is looked up once, after which the cache answers.
    EXPECT_FALSE(contents->icon(DockTile::Divider{}));
    const auto first = contents->icon(DockTile::Item{a});
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, sim::WorkspaceIcons::placeholder(a));
    contents->icon(DockTile::Item{a});
    EXPECT_EQ(icons.requests().count(a), 1);

    const QString dockArt = QStringLiteral("/System/Library/CoreServices/Dock.app/Contents/Resources/");
    QImage artwork(8, 8, QImage::Format_ARGB32_Premultiplied);
    artwork.fill(Qt::red);
    icons.addImageFile(dockArt + "trashfull.png", artwork);
    // The full trash uses the Dock's artwork file when it exists. The empty trash has no artwork
    // and falls back to a non-null symbol, and the failed file lookup is still asked only once.
    EXPECT_EQ(contents->icon(DockTile::Trash{true}), artwork);
    const auto empty = contents->icon(DockTile::Trash{false}); // no artwork: the symbol
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isNull());
    EXPECT_NE(*empty, artwork);
    contents->icon(DockTile::Trash{false});
    EXPECT_EQ(icons.requests().count(dockArt + "trashempty.png"), 1);
}

// A desktop without an icon theme has no icon to give: it is still asked only once per path.
TEST_F(DockContentsWorld, APathWithoutAnIconIsAskedOnce) {
    // A FileIcons stub that counts iconForFile calls and returns a null image. imageFromFile
    // always gives nullopt.
    struct NoIcons final : FileIcons {
        int asked = 0;
        QImage iconForFile(const QString&) override {
            ++asked;
            return {};
        }
        std::optional<QImage> imageFromFile(const QString&) override { return std::nullopt; }
    } none;
    DockContents contents(executor, background, sources, none);
    // Three draws ask only once: the null result is cached as "no icon" and not asked again.
    for (int draw = 0; draw < 3; ++draw)
        EXPECT_FALSE(contents.icon(DockTile::Item{a}));
    EXPECT_EQ(none.asked, 1);
}

TEST_F(DockContentsWorld, HashCombinesTheIdAndTheKindsCaseAndPayload) {
    const DockTile item{"x", DockTile::Item{a}};
    // Equal tiles hash equally with the same seed. Different Trash payloads, and different kinds,
    // hash differently.
    EXPECT_EQ(qHash(item, 1), qHash(DockTile{"x", DockTile::Item{a}}, 1));
    EXPECT_NE(qHash(DockTile::Kind(DockTile::Trash{true})), qHash(DockTile::Kind(DockTile::Trash{false})));
    EXPECT_NE(qHash(DockTile::Kind(DockTile::Divider{})), qHash(DockTile::Kind(DockTile::Trash{false})));
    EXPECT_NE(item, (DockTile{"x", DockTile::Item{b}}));
}

// The reading runs on a real pool while other threads launch applications and the Dock writes its
// preferences: the thread sanitizer checks the off-main read.
TEST_F(DockContentsWorld, ReloadReadsOnAPoolThreadWhileTheWorldChanges) {
    set("persistent-apps", entries({a}));
    set("recent-apps", entries({b}));
    files.addFolder(a);
    files.addFolder(b);
    // The pool is held in an optional so that reset can destroy it, which waits for its reads
    // before the result is checked.
    std::optional<host::ThreadPoolBackground> pool(std::in_place, 2);
    auto contents = std::make_unique<DockContents>(executor, *pool, sources, icons);
    // This thread launches twenty apps while the main thread advances time and writes preferences,
    // so reads overlap the changes.
    std::thread launcher([&] {
        for (int i = 0; i < 20; ++i)
            apps.launch(QStringLiteral("id.%1").arg(i), QStringLiteral("/Applications/App%1.app").arg(i));
    });
    for (int round = 0; round < 20; ++round) {
        executor.runUntilIdle();
        executor.advance(DockContents::refreshDelay);
        // Changes that leave the list as it is: only the running applications start a reload.
        set("persistent-others", entries({QStringLiteral("/Users/ann/Gone%1").arg(round)}));
        // These writes and folders leave the tile list unchanged. Only the launches schedule
        // reloads.
        files.addFolder(QStringLiteral("/Applications/Other%1.app").arg(round));
    }
    launcher.join();
    executor.runUntilIdle();
    executor.advance(DockContents::refreshDelay);
    pool.reset(); // waits for the reads
    executor.runUntilIdle();
    // Finder, A, the divider, 20 running apps, B, the divider and the trash.
    EXPECT_EQ(contents->tiles().size(), 26u) << ids(contents->tiles()).join(u' ').toStdString();
    EXPECT_EQ(contents->tiles()[2].id, "divider-recents");
}
