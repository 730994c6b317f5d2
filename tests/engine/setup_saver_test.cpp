// The setups are read and written off the main thread: saves close together become one write of the
// newest list, outcomes come back on the main executor newest last, and a flush at quit leaves the
// newest list on disk whatever is still waiting or failed.
#include "engine/setup_saver.h"
#include "engine/setups_codec.h"
#include "setup_printing.h"

#include "common/sim_fixture.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

using namespace plenthorn;
using namespace plenthorn::testing;
using Operation = sim::MemoryFiles::Operation;

namespace {

// The path where the tests expect the saver to keep the setups file in the simulated files.
const QString setupsPath = QStringLiteral("/home/user/.local/share/Plenthorn/Setups.json");

// Each name yields one setup with one display. The name serves as that display's uuid, the display
// name, the signature and the target. The id is a version-5 UUID of the name, so building the same
// names twice gives equal lists.
std::vector<DisplaySetup> setupsNamed(std::initializer_list<const char*> names) {
    std::vector<DisplaySetup> setups;
    const QDateTime at(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC);
    for (const char* name : names) {
        DisplaySnapshot display;
        display.uuid = QString::fromLatin1(name);
        display.name = QString::fromLatin1(name);
        display.frame = Rect{0, 0, 1920, 1080};
        setups.push_back(DisplaySetup{QUuid::createUuidV5(QUuid(), QString::fromLatin1(name)),
                                      display.uuid,
                                      std::nullopt,
                                      {display},
                                      display.uuid,
                                      DockStyle{},
                                      at,
                                      at});
    }
    return setups;
}

// The bytes the codec makes for a list, used as the expected file contents.
QByteArray bytesOf(const std::vector<DisplaySetup>& setups) {
    return encodeSetups(setups).bytes;
}

// held is declared before saver, so the saver is built after its background pool exists and
// destroyed before it.
struct SaverWorld : SimWorld {
    HeldBackground held;
    // Collects every reported outcome in order: nullopt for success, otherwise the failure text.
    std::vector<std::optional<QString>> outcomes;
    std::unique_ptr<SetupSaver> saver = make(held);

    // Takes the pool as a parameter so a saver can be built over any BackgroundExecutor. Outcomes
    // reach the test only when the main executor runs.
    std::unique_ptr<SetupSaver> make(BackgroundExecutor& pool) {
        return std::make_unique<SetupSaver>(
            desktop.files(), desktop.wallClock(), log, executor, pool,
            [this](const std::optional<QString>& f) { outcomes.push_back(f); });
    }
    sim::MemoryFiles& files() { return desktop.files(); }
    std::optional<QByteArray> file() { return files().contents(setupsPath); }
};

class SetupSaverTest : public ::testing::Test {
protected:
    SaverWorld w;
};

} // namespace

TEST_F(SetupSaverTest, SavesCloseTogetherBecomeOneWriteOfTheNewestList) {
    w.saver->save(setupsNamed({"A"}));
    w.saver->save(setupsNamed({"A", "B"}));
    w.saver->save(setupsNamed({"A", "B", "C"}));
    // Three saves before the job runs leave one pending job. That job writes whatever list is
    // newest when it runs, so the first two lists are never written.
    EXPECT_EQ(w.held.pending(), 1) << "one job takes whatever list is newest when it runs";
    EXPECT_EQ(w.file(), std::nullopt) << "nothing is written on the main thread";
    w.held.releaseAll();
    EXPECT_EQ(w.file(), bytesOf(setupsNamed({"A", "B", "C"})));
    EXPECT_EQ(w.files().replaceCount(), 1);
    // The write has finished, but its outcome is only posted to the main executor and not yet
    // delivered.
    EXPECT_THAT(w.outcomes, ::testing::IsEmpty()) << "outcomes come back on the main executor";
    w.executor.runUntilIdle();
    EXPECT_THAT(w.outcomes, ::testing::ElementsAre(std::nullopt));

    w.saver->save(setupsNamed({"D"}));
    // Once the previous job has ended, a new save needs a job of its own.
    EXPECT_EQ(w.held.pending(), 1) << "a save after the last job's end queues a new one";
    w.held.releaseAll();
    EXPECT_EQ(w.file(), bytesOf(setupsNamed({"D"})));
}

// A failed write followed by a successful one must report both outcomes, in the order the writes
// happened.
TEST_F(SetupSaverTest, ReportsEachOutcomeNewestLast) {
    w.files().failOperation(Operation::replace, QStringLiteral("No space left on device"));
    w.saver->save(setupsNamed({"A"}));
    w.held.releaseAll();
    w.files().clearFailures();
    w.saver->save(setupsNamed({"B"}));
    w.held.releaseAll();
    w.executor.runUntilIdle();
    EXPECT_THAT(w.outcomes, ::testing::ElementsAre(QStringLiteral("No space left on device"), std::nullopt));
    EXPECT_EQ(w.file(), bytesOf(setupsNamed({"B"})));
}

// Whatever waits, failed or is not yet reported: after a flush the newest list is on disk and
// reported, and a late outcome of an older write changes nothing.
TEST_F(SetupSaverTest, AFlushWritesTheNewestListWhateverWaitsOrFailed) {
    struct Case {
        const char* label;
        std::function<void(SaverWorld&)> before;
    };
    // Each case leaves the list {A, B} unwritten in a different way: still queued, failed with its
    // outcome not delivered, or failed and reported. The third case fails earlier, at creating
    // folders, so no replace is attempted.
    const Case cases[] = {
        {"a job waits",
         [](SaverWorld& world) {
             world.saver->save(setupsNamed({"A", "B"}));
         }},
        {"the write failed, its outcome not yet reported",
         [](SaverWorld& world) {
             world.files().failOperation(Operation::replace, QStringLiteral("disk full"));
             world.saver->save(setupsNamed({"A", "B"}));
             world.held.releaseAll();
             world.files().clearFailures();
         }},
        {"the write failed and was reported",
         [](SaverWorld& world) {
             world.files().failOperation(Operation::createFolders, QStringLiteral("read-only"));
             world.saver->save(setupsNamed({"A", "B"}));
             world.held.releaseAll();
             world.executor.runUntilIdle();
             world.files().clearFailures();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SaverWorld world;
        c.before(world);
        // flush writes on the calling thread, returns the outcome, and reports it at once without
        // waiting for the executor.
        EXPECT_EQ(world.saver->flush(), std::nullopt);
        EXPECT_EQ(world.file(), bytesOf(setupsNamed({"A", "B"})));
        ASSERT_FALSE(world.outcomes.empty());
        EXPECT_EQ(world.outcomes.back(), std::nullopt) << "reported at once";
        const auto reported = world.outcomes.size();
        // Releasing any older held job and draining the executor afterwards must add no outcome
        // and no second write. replaceCount stays 1 because failed replacements are not counted.
        world.held.releaseAll();
        world.executor.runUntilIdle();
        EXPECT_EQ(world.outcomes.size(), reported) << "nothing older comes after";
        EXPECT_EQ(world.files().replaceCount(), 1);
    }
}

// A failed flush returns its error, reports it, and keeps the list. The next flush writes it. A
// third flush finds nothing left, so the file is written once.
TEST_F(SetupSaverTest, AFlushThatFailsKeepsTheListForTheNextOne) {
    w.files().failOperation(Operation::replace, QStringLiteral("disk full"));
    w.saver->save(setupsNamed({"A"}));
    EXPECT_EQ(w.saver->flush(), QStringLiteral("disk full"));
    EXPECT_THAT(w.outcomes, ::testing::ElementsAre(QStringLiteral("disk full")));
    w.files().clearFailures();
    EXPECT_EQ(w.saver->flush(), std::nullopt);
    EXPECT_EQ(w.file(), bytesOf(setupsNamed({"A"})));
    EXPECT_EQ(w.saver->flush(), std::nullopt) << "nothing left to write";
    EXPECT_EQ(w.files().replaceCount(), 1);
    // A fresh saver that was never asked to save has nothing to write and reports success.
    EXPECT_EQ(SaverWorld().saver->flush(), std::nullopt) << "nothing ever saved";
}

TEST_F(SetupSaverTest, LoadsOffTheMainThreadAndReportsOnIt) {
    w.files().put(setupsPath, bytesOf(setupsNamed({"A", "B"})));
    std::optional<std::vector<DisplaySetup>> loaded;
    // The callback receives the loaded list and, when the file could not be used, a description of
    // it. Here the file is valid, so that description is absent.
    w.saver->load([&](std::vector<DisplaySetup> setups, std::optional<UnusableSetupsFile> unusable) {
        loaded = std::move(setups);
        EXPECT_EQ(unusable, std::nullopt);
    });
    w.executor.runUntilIdle();
    // Draining the executor before the background read runs delivers nothing: loading happens only
    // in the held job.
    EXPECT_EQ(loaded, std::nullopt);
    EXPECT_TRUE(w.saver->isLoading()) << "from the moment it is asked for";
    w.held.releaseAll();
    // isLoading clears when the background read ends, but the result still waits for the main
    // executor.
    EXPECT_FALSE(w.saver->isLoading());
    EXPECT_EQ(loaded, std::nullopt);
    w.executor.runUntilIdle();
    EXPECT_EQ(loaded, setupsNamed({"A", "B"}));
}

// Work that ends after its saver is gone still writes, and reports to nobody.
TEST_F(SetupSaverTest, AWriteThatOutlivesTheSaverStillLandsSilently) {
    w.saver->save(setupsNamed({"A"}));
    // Destroying the saver while its job is held shows that the queued write does not depend on
    // the saver staying alive. Its outcome goes nowhere.
    w.saver.reset();
    w.held.releaseAll();
    w.executor.runUntilIdle();
    EXPECT_EQ(w.file(), bytesOf(setupsNamed({"A"})));
    EXPECT_THAT(w.outcomes, ::testing::IsEmpty());
}

namespace {

// Runs each work item on a thread of its own, joined when destroyed.
class ThreadBackground final : public BackgroundExecutor {
public:
    // Joins every thread. The test declares this after the files, so the files outlive the work,
    // and before the saver, so the saver goes first while the threads are still joined at the end.
    ~ThreadBackground() override {
        for (std::thread& t : m_threads)
            t.join();
    }
    // Each work item starts its own thread at once, so a flush on the test thread can overlap a
    // write or a read.
    void run(Work work) override { m_threads.emplace_back(std::move(work)); }

private:
    std::vector<std::thread> m_threads;
};

// Memory files whose first replacement (or read, with `gatesReads`) waits, once it has begun, until
// the test opens the gate.
class GatedFiles final : public Files {
public:
    // Forwards everything to the wrapped simulated files. Only the first replaceAtomically call,
    // or with gatesReads the first readWholeFile call, stops inside pass().
    explicit GatedFiles(sim::MemoryFiles& files, bool gatesReads = false)
        : m_files(files), m_gatesReads(gatesReads) {}
    std::promise<void> entered;
    std::promise<void> gate;

    std::optional<QString> userDataFolder() const override { return m_files.userDataFolder(); }
    std::variant<QByteArray, FileError> readWholeFile(const QString& p, qint64 maxBytes) const override {
        if (m_gatesReads)
            pass();
        return m_files.readWholeFile(p, maxBytes);
    }
    FileStatus createFolders(const QString& p) override { return m_files.createFolders(p); }
    // Records the bytes of every replacement, in call order, before passing them on.
    FileStatus replaceAtomically(const QString& p, const QByteArray& bytes) override {
        if (!m_gatesReads)
            pass();
        written.push_back(bytes);
        return m_files.replaceAtomically(p, bytes);
    }
    FileStatus rename(const QString& from, const QString& to) override { return m_files.rename(from, to); }
    bool exists(const QString& p) const override { return m_files.exists(p); }
    std::optional<FileStamp> stamp(const QString& p) const override { return m_files.stamp(p); }

    std::vector<QByteArray> written;

private:
    // The first call signals `entered` and then blocks until the test sets `gate`. std::exchange
    // makes every later call return at once. The const_casts are needed because pass() is also
    // reached from a const read.
    void pass() const {
        if (std::exchange(m_passed, true))
            return;
        const_cast<std::promise<void>&>(entered).set_value();
        const_cast<std::promise<void>&>(gate).get_future().wait();
    }

    sim::MemoryFiles& m_files;
    bool m_gatesReads;
    mutable bool m_passed = false;
};

} // namespace

// On real threads: a flush while a write is under way waits for it, then writes the newest list.
TEST(SetupSaverThreads, AFlushWaitsForTheWriteUnderWayAndEndsWithTheNewestList) {
    SimWorld world;
    GatedFiles files(world.desktop.files());
    ThreadBackground threads;
    SetupSaver saver(files, world.desktop.wallClock(), world.log, world.executor, threads,
                     [](const std::optional<QString>&) {});
    std::future<void> entered = files.entered.get_future();
    saver.save(setupsNamed({"A"}));
    // Waiting here guarantees the first write has begun and is blocked, so the next save arrives
    // while that write is under way.
    entered.wait(); // the first write is under way on its thread
    saver.save(setupsNamed({"A", "B"}));
    // Opening the gate before the flush lets the first write finish. The flush must then wait for
    // it and write {A, B} itself, which gives two writes in this order.
    files.gate.set_value();
    EXPECT_EQ(saver.flush(), std::nullopt);
    EXPECT_THAT(files.written,
                ::testing::ElementsAre(bytesOf(setupsNamed({"A"})), bytesOf(setupsNamed({"A", "B"}))));
    EXPECT_EQ(world.desktop.files().contents(setupsPath), bytesOf(setupsNamed({"A", "B"})));
}

// A quit never waits on a read: the load may hang on a disk that does not answer.
TEST(SetupSaverThreads, AFlushDuringTheLoadReturnsAtOnceAndWritesNothing) {
    SimWorld world;
    world.desktop.files().put(setupsPath, bytesOf(setupsNamed({"A"})));
    GatedFiles files(world.desktop.files(), true);
    ThreadBackground threads;
    SetupSaver saver(files, world.desktop.wallClock(), world.log, world.executor, threads,
                     [](const std::optional<QString>&) {});
    std::future<void> entered = files.entered.get_future();
    saver.load([](std::vector<DisplaySetup>, std::optional<UnusableSetupsFile>) {});
    entered.wait(); // the read is under way on its thread
    // The flush runs on another thread so a hang would not block the test thread. The 20-second
    // wait turns a hang into a failure.
    auto flushed = std::async(std::launch::async, [&] { return saver.flush(); });
    const bool returned = flushed.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // The gate is opened before the assertion so the read thread can finish and be joined even
    // when the flush hung.
    files.gate.set_value();
    ASSERT_TRUE(returned) << "the flush waited for the read";
    EXPECT_EQ(flushed.get(), std::nullopt);
    // Nothing was saved, so the flush has nothing to write.
    EXPECT_EQ(world.desktop.files().replaceCount(), 0);
}
