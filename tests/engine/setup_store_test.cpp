/*
 * Exercises SetupStore, which loads and saves the setups list as one JSON file under the user data
 * folder, and the codec beneath it. The tests pin the exact bytes against a golden file, UTC dates
 * whatever the local time zone, and rejection of the whole file for any bad value. They also check
 * which variations are tolerated, that a save is skipped only while the file still holds the list,
 * and that unusable files are moved aside before any save could replace them. Most tests run on
 * simulated files; OnDisk repeats key cases on the host's real files in a temporary folder.
 */
#include "engine/setup_store.h"
#include "engine/setups_codec.h"
#include "platform/host/qt_files.h"
#include "setup_printing.h"
#include "support/capturing_log_sink.h"
#include "support/virtual_executor.h"

#include "common/sim_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace plenthorn;
using namespace plenthorn::testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// The data folder these tests expect the simulated files to report. The store keeps its file in
// Plenthorn/Setups.json under it.
const QString dataFolder = QStringLiteral("/home/user/.local/share");
const QString setupsPath = dataFolder + QStringLiteral("/Plenthorn/Setups.json");

std::vector<std::string> lines(const QStringList& messages) {
    std::vector<std::string> out;
    for (const QString& m : messages)
        out.push_back(m.toStdString());
    return out;
}

// A missing file prints as "<no file>", which no real file content here equals, so a mismatch
// reads clearly.
std::string text(const std::optional<QByteArray>& bytes) {
    return bytes ? bytes->toStdString() : std::string("<no file>");
}

// Reads a file from the test data folder given by PLENTHORN_TEST_DATA. It uses EXPECT because the
// function returns a value, and an unopened file gives an empty string that then fails the
// comparison.
std::string readGolden(const char* name) {
    QFile file(QStringLiteral(PLENTHORN_TEST_DATA "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

DisplaySnapshot snapshot(const char* uuid, const char* name, Rect frame, bool main, bool builtin,
                         bool notch) {
    DisplaySnapshot d;
    d.uuid = QString::fromLatin1(uuid);
    d.name = QString::fromUtf8(name);
    d.frame = frame;
    d.isMain = main;
    d.isBuiltin = builtin;
    d.hasNotch = notch;
    return d;
}

// Two setups: a custom name and none, a sub-second creation time, a display left of and above the main one.
std::vector<DisplaySetup> goldenSetups() {
    const auto builtin = snapshot("37D8832A-2D66-02CA-B9F7-8F30A301B230", "Built-in Retina Display",
                                  {0, 0, 1512, 982}, true, true, true);
    const auto dell = snapshot("9A1C3E5B-7D2F-4B6A-8C0E-1F3A5B7C9D2E", "DELL U2720Q \u2013 \"left\"",
                               {-2560, -458.5, 2560, 1440}, false, false, false);
    const auto fallback = snapshot("display-16-1-0", "Display 1", {1512, 0, 1920, 1080}, false, false, false);
    DisplaySetup desk{QUuid(QStringLiteral("{0b9c6f2e-4a1d-4e8f-9b3c-5d7e9f1a2c4e}")),
                      DisplaySetup::signatureOf({builtin, dell}),
                      QStringLiteral("Desk \u2726"),
                      {dell, builtin},
                      dell.uuid,
                      {DockEdge::left, 0.4375, false},
                      QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 250), Qt::UTC),
                      QDateTime(QDate(2025, 3, 15), QTime(18, 4, 1), Qt::UTC)};
    DisplaySetup travel{QUuid(QStringLiteral("{E2F4A6C8-1B3D-4F5A-8C7E-9A0B2C4D6E8F}")),
                        DisplaySetup::signatureOf({builtin, fallback}),
                        std::nullopt,
                        {builtin, fallback},
                        builtin.uuid,
                        {DockEdge::bottom, 1, true},
                        QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::UTC),
                        QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0), Qt::UTC)};
    return {desk, travel};
}

// The setups as the file keeps them (dates in whole seconds).
std::vector<DisplaySetup> encodedAndBack(const std::vector<DisplaySetup>& setups) {
    return decodeSetups(encodeSetups(setups).bytes).setups;
}

class SetupStoreTest : public SimTest {
protected:
    sim::MemoryFiles& files() { return world.desktop.files(); }
    // Returns a fresh store each time, so it has no memory of earlier reads or writes.
    SetupStore makeStore() { return SetupStore(files(), world.desktop.wallClock(), world.log); }
    // Only error-level messages in the SetupStore category count as errors.
    std::vector<std::string> errors() const {
        return lines(world.log.messages(QStringLiteral("SetupStore"), LogLevel::error));
    }
};

} // namespace

TEST_F(SetupStoreTest, WritesTheGoldenFileAndReadsItBack) {
    const std::string golden = readGolden("setups-golden.json");
    SetupStore store = makeStore();
    EXPECT_EQ(store.url(), setupsPath);
    store.save(goldenSetups());
    ASSERT_EQ(text(files().contents(setupsPath)), golden);

    std::vector<DisplaySetup> expected = goldenSetups();
    // The file keeps whole seconds only, so the reloaded creation time loses its 250 ms. The
    // inequality with the unmodified list proves that truncation happened.
    expected[0].createdAt = QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC); // whole seconds only
    const std::vector<DisplaySetup> loaded = store.load();
    EXPECT_EQ(loaded, expected);
    EXPECT_NE(loaded, goldenSetups());

    // Saving the reloaded list must give the golden bytes again, so a save, load and save round
    // trip is stable.
    store.save(loaded);
    EXPECT_EQ(text(files().contents(setupsPath)), golden);
    EXPECT_THAT(errors(), ::testing::IsEmpty());
}

namespace {

// Pins the process's time zone for one test and puts the previous one back.
class TimeZonePin {
public:
    // Sets TZ and calls tzset so the C library and Qt's local time follow the new zone. The
    // destructor restores the earlier value, or unsets TZ if it was unset. Copying is deleted so
    // the restore runs exactly once.
    explicit TimeZonePin(const char* zone)
        : m_previous(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZonePin() {
        if (m_wasSet)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZonePin(const TimeZonePin&) = delete;
    TimeZonePin& operator=(const TimeZonePin&) = delete;

private:
    QByteArray m_previous;
    bool m_wasSet;
};

} // namespace

// The file's dates are UTC whatever the local time zone; a date held in local time is written in UTC.
TEST_F(SetupStoreTest, DatesReadAndWriteTheSameUnderAnotherTimeZone) {
    const TimeZonePin tokyo("Asia/Tokyo");
    // Confirms the pin took effect: Tokyo is UTC+9 on that date.
    ASSERT_EQ(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime).offsetFromUtc(), 9 * 3600);
    const std::string golden = readGolden("setups-golden.json");
    SetupStore store = makeStore();
    std::vector<DisplaySetup> local = goldenSetups();
    // 08:59:59 in Tokyo on 2025-01-01 is 23:59:59 UTC on 2024-12-31, travel's original creation
    // time. Writing it in UTC therefore leaves the golden bytes unchanged.
    local[1].createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 59, 59), Qt::LocalTime);
    store.save(local);
    ASSERT_EQ(text(files().contents(setupsPath)), golden);

    const std::vector<DisplaySetup> loaded = store.load();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].createdAt, QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC));
    EXPECT_EQ(loaded[1].createdAt, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::UTC));
    EXPECT_EQ(loaded[1].lastUsedAt, QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0), Qt::UTC));
}

namespace {

// One valid setup; each reading case changes one piece of it.
const QString validFile = QStringLiteral(
    R"([{"createdAt":"2025-03-14T09:26:53Z","displays":[{"frame":[[-1920,0],[1920,1080]],"hasNotch":false,)"
    R"("isBuiltin":false,"isMain":true,"name":"A","uuid":"U1"}],"dock":{"autohide":false,"edge":"bottom",)"
    R"("tileSize":0.3},"id":"0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E","lastUsedAt":"2025-03-14T09:26:54Z",)"
    R"("signature":"U1","targetDisplayUUID":"U1"}])");

// Byte replacement, so that a case can hold bytes that are not UTF-8.
QByteArray validWith(const char* from, const char* to) {
    // EXPECT_TRUE guards against a pattern that is not in the file. Without it, replace would
    // change nothing and the case would silently test the valid file.
    QByteArray bytes = validFile.toUtf8();
    EXPECT_TRUE(bytes.contains(from)) << from;
    return bytes.replace(from, to);
}

} // namespace

// Each case must load an empty list and log exactly one "Could not read setups" message. The cases
// cover: not an array, trailing text, bytes that are not UTF-8, missing keys, and edge names,
// which are case-sensitive. They also cover wrong JSON types and numbers beyond double range. Next
// come frames of the wrong shape, frames with zero, negative or -0.0 size, and frames whose extent
// overflows. The last cases cover badly formed UUIDs and dates that are not strict whole-second
// UTC.
TEST_F(SetupStoreTest, RejectsTheWholeFileForOneBadValue) {
    const QByteArray cases[] = {
        "",
        "{}",
        "[1]",
        "[null]",
        validFile.toUtf8() + " x",
        validWith("[{", "[{\"bad\":\xff,"),
        validWith("\"name\":\"A\"", "\"name\":\"\xff\""),
        validWith("\"autohide\":false,", ""),
        validWith("\"lastUsedAt\":\"2025-03-14T09:26:54Z\",", ""),
        validWith("\"edge\":\"bottom\"", "\"edge\":\"top\""),
        validWith("\"edge\":\"bottom\"", "\"edge\":\"Bottom\""),
        validWith("\"isMain\":true", "\"isMain\":1"),
        validWith("\"isMain\":true", "\"isMain\":\"true\""),
        validWith("\"tileSize\":0.3", "\"tileSize\":\"0.3\""),
        validWith("\"tileSize\":0.3", "\"tileSize\":null"),
        validWith("\"tileSize\":0.3", "\"tileSize\":1e400"),
        validWith("\"signature\":\"U1\"", "\"signature\":1"),
        validWith("[{", "[{\"customName\":5,"),
        validWith("[[-1920,0],[1920,1080]]", "[[-1920,0],[1920]]"),
        validWith("[[-1920,0],[1920,1080]]", "[-1920,0,1920,1080]"),
        validWith("[[-1920,0],[1920,1080]]", "[[-1920,0],[1920,1080],[0,0]]"),
        // What no display has, and what the views could not scale.
        validWith("[[-1920,0],[1920,1080]]", "[[-1920,0],[0,0]]"),
        validWith("[[-1920,0],[1920,1080]]", "[[-1920,0],[1920,0]]"),
        validWith("[[-1920,0],[1920,1080]]", "[[-1920,0],[-1920,1080]]"),
        validWith("[[-1920,0],[1920,1080]]", "[[-1920,0],[1920,-0.0]]"),
        validWith("[[-1920,0],[1920,1080]]", "[[1e308,0],[1e308,1080]]"),
        validWith("[[-1920,0],[1920,1080]]", "[[-1920,1e308],[1920,1e308]]"),
        validWith("[[-1920,0],[1920,1080]]",
                  R"([[-1e308,0],[1920,1080]],"hasNotch":false,"isBuiltin":false,"isMain":false,"name":"B",)"
                  R"("uuid":"U2"},{"frame":[[1e308,0],[1920,1080]])"),
        validWith("\"displays\":[", "\"displays\":{\"x\":"),
        validWith("\"dock\":{", "\"dock\":[{"),
        validWith("0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E", "{0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E}"),
        validWith("0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E", "0B9C6F2E4A1D4E8F9B3C5D7E9F1A2C4E"),
        validWith("0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E", "0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4G"),
        validWith("0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E", " 0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E"),
        validWith("2025-03-14T09:26:53Z", "2025-03-14T09:26:53"),
        validWith("2025-03-14T09:26:53Z", "2025-03-14T09:26:53.250Z"),
        validWith("2025-03-14T09:26:53Z", "2025-03-14T09:26:53+01:00"),
        validWith("2025-03-14T09:26:53Z", "2025-03-14T09:26:53+0000"),
        validWith("2025-03-14T09:26:53Z", "2025-03-14 09:26:53Z"),
        validWith("2025-03-14T09:26:53Z", "2025-03-14t09:26:53z"),
        validWith("2025-03-14T09:26:53Z", "2025-02-30T09:26:53Z"),
        validWith("2025-03-14T09:26:53Z", "2025-03-14T24:00:00Z"),
        validWith("2025-03-14T09:26:53Z", "2025-03-14T23:59:60Z"),
        validWith("2025-03-14T09:26:53Z", "0000-03-14T09:26:53Z"),
        validWith("2025-03-14T09:26:53Z", "+2025-03-14T09:26:53Z"),
    };
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.toStdString());
        files().put(setupsPath, content);
        // Clearing the log for each case makes Times(1) count only this case's messages.
        world.log.clear();
        EXPECT_THAT(makeStore().load(), ::testing::IsEmpty());
        EXPECT_THAT(lines(world.log.messages(QStringLiteral("SetupStore"))),
                    ::testing::Contains(StartsWith("Could not read setups: ")).Times(1));
    }
}

// Tolerated: a null custom name, a lower-case id, unknown keys at setup, dock and display level,
// and a leading byte-order mark with surrounding whitespace.
TEST_F(SetupStoreTest, AcceptsNullCustomNameLowerCaseIdsAndUnknownKeys) {
    const QByteArray cases[] = {
        validFile.toUtf8(),
        validWith("[{", "[{\"customName\":null,"),
        validWith("0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E", "0b9c6f2e-4a1d-4e8f-9b3c-5d7e9f1a2c4e"),
        validWith("[{", "[{\"version\":2,\"extra\":{\"x\":[1]},"),
        validWith("\"autohide\"", "\"magnification\":true,\"autohide\""),
        validWith("\"hasNotch\"", "\"scale\":2,\"hasNotch\""),
        "\xEF\xBB\xBF \n" + validFile.toUtf8() + "\n",
    };
    const DisplaySetup expected{QUuid(QStringLiteral("{0B9C6F2E-4A1D-4E8F-9B3C-5D7E9F1A2C4E}")),
                                QStringLiteral("U1"),
                                std::nullopt,
                                {[] {
                                    DisplaySnapshot d;
                                    d.uuid = QStringLiteral("U1");
                                    d.name = QStringLiteral("A");
                                    d.frame = {-1920, 0, 1920, 1080};
                                    d.isMain = true;
                                    return d;
                                }()},
                                QStringLiteral("U1"),
                                {DockEdge::bottom, 0.3, false},
                                QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC),
                                QDateTime(QDate(2025, 3, 14), QTime(9, 26, 54), Qt::UTC)};
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.toStdString());
        files().put(setupsPath, content);
        SetupStore store = makeStore();
        std::vector<DisplaySetup> loaded = store.load();
        EXPECT_THAT(loaded, ElementsAre(expected));
        // Changing the name makes the list differ from what was read, so the save really writes.
        // It thereby shows the unknown keys are gone from the new file.
        loaded.front().customName = QStringLiteral("Desk");
        store.save(loaded);
        EXPECT_EQ(text(files().contents(setupsPath)), text(encodeSetups(loaded).bytes))
            << "unknown keys dropped at the next write";
    }
    EXPECT_THAT(errors(), ::testing::IsEmpty());
}

// Neither a missing file nor an empty array is an error, and a readable file is not moved aside.
TEST_F(SetupStoreTest, MissingFileAndEmptyArrayLoadSilently) {
    EXPECT_THAT(makeStore().load(), ::testing::IsEmpty());
    files().put(setupsPath, "[]");
    EXPECT_THAT(makeStore().load(), ::testing::IsEmpty());
    EXPECT_EQ(files().contents(setupsPath), QByteArray("[]")) << "a readable file stays where it is";
    EXPECT_THAT(lines(world.log.messages(QStringLiteral("SetupStore"))), ::testing::IsEmpty());
}

TEST_F(SetupStoreTest, SavingTwiceGivesIdenticalBytesAndCreatesMissingFolders) {
    files().setUserDataFolder(QStringLiteral("/home/new/data"));
    SetupStore store = makeStore();
    store.save(goldenSetups());
    ASSERT_TRUE(files().isFolder(QStringLiteral("/home/new/data/Plenthorn")));
    const auto first = files().contents(QStringLiteral("/home/new/data/Plenthorn/Setups.json"));
    store.save(goldenSetups());
    EXPECT_EQ(files().contents(QStringLiteral("/home/new/data/Plenthorn/Setups.json")), first);
    // The second save of the same list finds the file already holding it and skips the write, so
    // replaceCount stays 1.
    EXPECT_EQ(files().replaceCount(), 1) << "what the file holds already is not written again";
    store.save({});
    // An empty list is written as an opening bracket, a newline, a closing bracket and a final
    // newline.
    EXPECT_EQ(text(files().contents(QStringLiteral("/home/new/data/Plenthorn/Setups.json"))), "[\n]\n");
    EXPECT_THAT(errors(), ::testing::IsEmpty());
}

// A list that would write what the file holds as last read or written (dates kept in whole seconds)
// writes nothing; after a failed save the changed list is written at the next save.
TEST_F(SetupStoreTest, WritesOnlyWhatDiffersFromTheFile) {
    files().put(setupsPath, encodeSetups(goldenSetups()).bytes);
    SetupStore store = makeStore();
    std::vector<DisplaySetup> setups = store.load();
    EXPECT_EQ(store.save(setups), std::nullopt);
    // The loaded date is a whole second. Adding 999 ms stays within the same second, so the
    // encoded bytes are the same and the save is skipped.
    setups[1].lastUsedAt = setups[1].lastUsedAt.addMSecs(999);
    EXPECT_EQ(store.save(setups), std::nullopt);
    EXPECT_EQ(files().replaceCount(), 0);

    setups[1].customName = QStringLiteral("Travel");
    files().failOperation(sim::MemoryFiles::Operation::replace, QStringLiteral("disk full"));
    // The failed save must not count as done: after clearing the failure, the same list is
    // written. replaceCount counts only the successful replacement.
    EXPECT_EQ(store.save(setups), QStringLiteral("disk full"));
    files().clearFailures();
    EXPECT_EQ(store.save(setups), std::nullopt);
    EXPECT_EQ(files().replaceCount(), 1);
    EXPECT_EQ(store.load()[1].customName, QStringLiteral("Travel"));
}

// A save is skipped only while the file still holds the list: one removed or replaced behind the
// store's back (even by the same bytes) is written again, after a load as after a save.
TEST(SetupStoreSkips, OnlyWhatTheFileStillHolds) {
    struct Case {
        const char* label;
        std::function<void(sim::MemoryFiles&)> behindItsBack;
        int writes;
    };
    const Case cases[] = {
        {"nothing happened", [](sim::MemoryFiles&) {}, 0},
        {"removed", [](sim::MemoryFiles& f) { ASSERT_TRUE(f.remove(setupsPath)); }, 1},
        {"replaced by other setups", [](sim::MemoryFiles& f) { f.put(setupsPath, "[\n]\n"); }, 1},
        {"replaced by the same bytes",
         [](sim::MemoryFiles& f) { f.put(setupsPath, *f.contents(setupsPath)); }, 1},
    };
    for (const bool afterLoad : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (afterLoad ? ", after a load" : ", after a save"));
            SimWorld world;
            sim::MemoryFiles& files = world.desktop.files();
            SetupStore store(files, world.desktop.wallClock(), world.log);
            // Uses the reloaded form so that, in the after-load path, load() compares equal to the
            // list.
            const std::vector<DisplaySetup> setups = encodedAndBack(goldenSetups());
            if (afterLoad) {
                files.put(setupsPath, encodeSetups(setups).bytes);
                ASSERT_EQ(store.load(), setups);
            } else {
                ASSERT_EQ(store.save(setups), std::nullopt);
            }
            const int before = files.replaceCount();
            c.behindItsBack(files);
            EXPECT_EQ(store.save(setups), std::nullopt);
            EXPECT_EQ(files.replaceCount() - before, c.writes);
            EXPECT_EQ(files.contents(setupsPath), encodeSetups(setups).bytes);
        }
}

// The path to the value that breaks the format, built only once reading has failed.
TEST(SetupsCodec, SaysWhereTheFileBreaksTheFormat) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"[1]", "setup[0]: expected an object"},
        {validWith("\"isMain\":true", "\"isMain\":1"), "setup[0].displays[0].isMain: expected true or false"},
        {validWith("[[-1920,0],[1920,1080]]", "[[-1920,0],[1920]]"),
         "setup[0].displays[0].frame[1]: expected 2 elements"},
        {validWith("\"tileSize\":0.3", "\"tileSize\":null"), "setup[0].dock.tileSize: expected a number"},
        {validWith("[1920,1080]", "[0,1080]"),
         "setup[0].displays[0].frame: expected a width and a height above zero"},
        {validWith("[[-1920,0],[1920,1080]]", "[[1e308,0],[1e308,1080]]"),
         "setup[0].displays[0].frame: expected a frame within finite coordinates"},
        {validWith("\"autohide\":false,", ""), "setup[0].dock.autohide: missing"},
        {validWith("\"id\":\"0B9C", "\"id\":\"XB9C"), "setup[0].id: expected a UUID"},
        {validFile.toUtf8().chopped(1) + ",{}]", "setup[1].createdAt: missing"},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(decodeSetups(bytes).error, QString::fromLatin1(expected)) << bytes.toStdString();
}

TEST_F(SetupStoreTest, AFailedSaveLeavesTheFileAndTheNextSaveTriesAgain) {
    SetupStore store = makeStore();
    store.save(goldenSetups());
    const auto before = files().contents(setupsPath);
    // The replacement fails, so the golden bytes must stay and exactly one save error is logged.
    files().failOperation(sim::MemoryFiles::Operation::replace, QStringLiteral("disk full"));
    store.save({});
    EXPECT_EQ(files().contents(setupsPath), before);
    EXPECT_THAT(errors(), ElementsAre("Could not save setups: disk full"));

    files().clearFailures();
    store.save({});
    EXPECT_EQ(text(files().contents(setupsPath)), "[\n]\n");
}

// A regular file named like the folder: loading finds nothing, and the save fails without touching
// that file.
TEST_F(SetupStoreTest, AFileInPlaceOfTheFolderFailsTheSave) {
    files().put(dataFolder + QStringLiteral("/Plenthorn"), "not a folder");
    SetupStore store = makeStore();
    EXPECT_THAT(store.load(), ::testing::IsEmpty());
    store.save(goldenSetups());
    EXPECT_THAT(errors(), ElementsAre(StartsWith("Could not save setups: ")));
    EXPECT_EQ(files().contents(dataFolder + QStringLiteral("/Plenthorn")), QByteArray("not a folder"));
}

// An unusable file is moved beside itself under a new name before any save could replace it.
TEST_F(SetupStoreTest, SetsAsideAnUndecodableFileUnderANewName) {
    const QString folder = dataFolder + QStringLiteral("/Plenthorn/");
    // The set-aside name adds "unreadable-" and the wall clock's UTC time in basic ISO form, whole
    // seconds, before ".json".
    const QString first = folder + QStringLiteral("Setups.unreadable-20250314T092653Z.json");
    files().put(setupsPath, "{ not setups");
    SetupStore store = makeStore();
    EXPECT_THAT(store.load(), ::testing::IsEmpty());
    EXPECT_EQ(files().contents(first), QByteArray("{ not setups"));
    // The original path is free afterwards, so the next save writes a fresh file.
    EXPECT_FALSE(files().exists(setupsPath));
    EXPECT_THAT(errors(), ElementsAre(StartsWith("Could not read setups: "),
                                      StartsWith("Set aside the unusable setups file")));
    EXPECT_THAT(errors().back(), ::testing::EndsWith(first.toStdString()));

    store.save(goldenSetups());
    EXPECT_EQ(text(files().contents(setupsPath)), readGolden("setups-golden.json"));

    // Another bad file in the same second never replaces the first one set aside.
    files().put(setupsPath, "[1]");
    EXPECT_THAT(makeStore().load(), ::testing::IsEmpty());
    EXPECT_EQ(files().contents(first), QByteArray("{ not setups"));
    EXPECT_EQ(files().contents(folder + QStringLiteral("Setups.unreadable-20250314T092653Z-2.json")),
              QByteArray("[1]"));
}

TEST_F(SetupStoreTest, SetsAsideAFileThatCannotBeRead) {
    // The file itself would be valid, but reading it fails, so it is still moved aside and the
    // failure reason goes into the message.
    files().put(setupsPath, "[]");
    files().failOperation(sim::MemoryFiles::Operation::read, QStringLiteral("permission denied"));
    world.desktop.wallClock().set(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 999), Qt::UTC));
    // The wall clock follows the executor: 03:04:05.999 plus 2 s is 03:04:07.999. The name shows
    // 030407 because seconds are truncated, not rounded.
    world.executor.advance(std::chrono::seconds(2));
    EXPECT_THAT(makeStore().load(), ::testing::IsEmpty());
    EXPECT_THAT(errors(), ElementsAre(StartsWith("Set aside the unusable setups file (permission denied)")));
    EXPECT_TRUE(
        files().exists(dataFolder + QStringLiteral("/Plenthorn/Setups.unreadable-20260102T030407Z.json")));
}

// When the unusable file cannot be moved, every later save is refused and logged, so the file is
// never overwritten.
TEST_F(SetupStoreTest, RefusesEverySaveWhenTheUnusableFileCannotBeSetAside) {
    files().put(setupsPath, "not json");
    files().failOperation(sim::MemoryFiles::Operation::rename, QStringLiteral("read-only folder"));
    SetupStore store = makeStore();
    EXPECT_THAT(store.load(), ::testing::IsEmpty());
    world.log.clear();
    store.save(goldenSetups());
    store.save({});
    EXPECT_EQ(files().contents(setupsPath), QByteArray("not json"));
    EXPECT_EQ(files().replaceCount(), 0);
    EXPECT_THAT(errors(),
                ElementsAre(StartsWith("Could not save setups: "), StartsWith("Could not save setups: ")));
}

// NaN and infinite numbers, an invalid date and a five-digit year all fail the save. The file
// keeps the empty list saved first, and one error is logged per attempt.
TEST_F(SetupStoreTest, NeverWritesANumberOrDateThatCannotBeReadBack) {
    const auto broken = [](auto change) {
        std::vector<DisplaySetup> setups = goldenSetups();
        change(setups.back());
        return setups;
    };
    const double nan = std::nan(""), inf = INFINITY;
    const std::vector<DisplaySetup> cases[] = {
        broken([&](DisplaySetup& s) { s.dock.tileSize = nan; }),
        broken([&](DisplaySetup& s) { s.dock.tileSize = -inf; }),
        broken([&](DisplaySetup& s) { s.displays[1].frame.x = inf; }),
        broken([&](DisplaySetup& s) { s.displays[0].frame.height = nan; }),
        broken([&](DisplaySetup& s) { s.lastUsedAt = QDateTime(); }),
        broken([&](DisplaySetup& s) { s.createdAt = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC); }),
    };
    SetupStore store = makeStore();
    store.save({});
    for (const auto& setups : cases) {
        world.log.clear();
        store.save(setups);
        EXPECT_EQ(text(files().contents(setupsPath)), "[\n]\n");
        EXPECT_THAT(errors(), ElementsAre(StartsWith("Could not save setups: ")));
    }
}

// Without a data folder there is no url. Loading logs once and each save logs again, and nothing
// is written.
TEST_F(SetupStoreTest, WithoutADataFolderKeepsNothingAndSaysSo) {
    files().setUserDataFolder(std::nullopt);
    SetupStore store = makeStore();
    EXPECT_EQ(store.url(), std::nullopt);
    EXPECT_THAT(store.load(), ::testing::IsEmpty());
    EXPECT_THAT(errors(), ElementsAre("No application data folder: setups are not kept"));
    world.log.clear();
    store.save(goldenSetups());
    store.save(goldenSetups());
    EXPECT_THAT(errors(), ElementsAre("Could not save setups: no application data folder",
                                      "Could not save setups: no application data folder"));
    EXPECT_EQ(files().replaceCount(), 0);
}

namespace {

// The store over the host's files, in a temporary data folder.
struct OnDisk {
    QTemporaryDir temp;
    VirtualExecutor executor;
    sim::VirtualWallClock clock{executor};
    CapturingLogSink log;
    host::QtFiles files{temp.filePath(QStringLiteral("missing/share"))};
    SetupStore store{files, clock, log};

    QString path(const char* relative) const { return temp.filePath(QString::fromLatin1(relative)); }
    // Creates the parent folders first so the test can place a file anywhere under the temporary
    // folder.
    void write(const char* relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::string read(const char* relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<no file>";
    }
};

} // namespace

TEST(SetupStoreOnDisk, CreatesTheFoldersAndKeepsSetupsThere) {
    OnDisk disk;
    ASSERT_TRUE(disk.temp.isValid());
    EXPECT_THAT(disk.store.load(), ::testing::IsEmpty());
    disk.store.save(goldenSetups());
    EXPECT_EQ(disk.read("missing/share/Plenthorn/Setups.json"), readGolden("setups-golden.json"));
    EXPECT_EQ(disk.store.load().size(), 2);
    // Across the empty load and the save, the real files produce no log record at all.
    EXPECT_THAT(disk.log.records(), ::testing::IsEmpty());
}

// A regular file where the folder should be fails the save even for root; once it is gone, the
// same list is saved.
TEST(SetupStoreOnDisk, AFileWhereTheFolderShouldBeFailsTheSaveUntilItIsGone) {
    OnDisk disk;
    disk.write("missing/share/Plenthorn", "in the way");
    EXPECT_THAT(disk.store.load(), ::testing::IsEmpty());
    const auto failure = disk.store.save(goldenSetups());
    ASSERT_TRUE(failure.has_value());
    EXPECT_THAT(failure->toStdString(), ::testing::HasSubstr("is not a folder"));
    EXPECT_THAT(lines(disk.log.messages()), ElementsAre("Could not save setups: " + failure->toStdString()));
    EXPECT_EQ(disk.read("missing/share/Plenthorn"), "in the way");

    ASSERT_TRUE(QFile::remove(disk.path("missing/share/Plenthorn")));
    // The earlier save failed, so the same list is not skipped and is written now.
    EXPECT_EQ(disk.store.save(goldenSetups()), std::nullopt);
    EXPECT_EQ(disk.read("missing/share/Plenthorn/Setups.json"), readGolden("setups-golden.json"));
}

TEST(SetupStoreOnDisk, SetsAsideAnUndecodableFile) {
    OnDisk disk;
    disk.write("missing/share/Plenthorn/Setups.json", "[{]");
    EXPECT_THAT(disk.store.load(), ::testing::IsEmpty());
    EXPECT_EQ(disk.read("missing/share/Plenthorn/Setups.unreadable-20250314T092653Z.json"), "[{]");
    disk.store.save({});
    EXPECT_EQ(disk.read("missing/share/Plenthorn/Setups.json"), "[\n]\n");
}

// On the host's files too, a file removed or replaced behind the store's back is written again.
TEST(SetupStoreOnDisk, WritesAgainAFileRemovedOrReplacedBehindItsBack) {
    OnDisk disk;
    ASSERT_EQ(disk.store.save(goldenSetups()), std::nullopt);
    const std::string golden = readGolden("setups-golden.json");
    ASSERT_TRUE(QFile::remove(disk.path("missing/share/Plenthorn/Setups.json")));
    EXPECT_EQ(disk.store.save(goldenSetups()), std::nullopt);
    EXPECT_EQ(disk.read("missing/share/Plenthorn/Setups.json"), golden);

    disk.write("missing/share/Plenthorn/other.json", "[\n]\n");
    // The POSIX rename puts a different file at the path in one step, in the way an outside
    // program might replace it. The store must notice this and write the setups again.
    ASSERT_TRUE(::rename(qPrintable(disk.path("missing/share/Plenthorn/other.json")),
                         qPrintable(disk.path("missing/share/Plenthorn/Setups.json"))) == 0);
    EXPECT_EQ(disk.store.save(goldenSetups()), std::nullopt);
    EXPECT_EQ(disk.read("missing/share/Plenthorn/Setups.json"), golden);
}
