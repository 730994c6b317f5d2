#include "platform/full_disk.h"
#include "platform/host/qt_files.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/virtual_wall_clock.h"
#include "support/virtual_executor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

// The same contract, checked against the host's files and the simulated ones.
class FilesContract : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_root = GetParam() ? m_temp.path() : QStringLiteral("/tmp/sim");
        if (GetParam())
            m_files = std::make_unique<host::QtFiles>(m_root);
        else
            m_files = std::make_unique<sim::MemoryFiles>();
        ASSERT_FALSE(m_files->createFolders(m_root));
    }
    QString path(const char* relative) const {
        return m_root + QLatin1Char('/') + QString::fromLatin1(relative);
    }
    Files& files() { return *m_files; }
    std::optional<QByteArray> read(const char* relative) {
        const auto content = files().readWholeFile(path(relative), 1024);
        if (const auto* bytes = std::get_if<QByteArray>(&content))
            return *bytes;
        return std::nullopt;
    }

private:
    QTemporaryDir m_temp;
    QString m_root;
    std::unique_ptr<Files> m_files;
};

FileError::Kind kindOf(const std::variant<QByteArray, FileError>& result) {
    return std::get<FileError>(result).kind;
}

} // namespace

TEST_P(FilesContract, TellsAMissingFileFromOtherReadFailures) {
    EXPECT_EQ(kindOf(files().readWholeFile(path("absent.json"), 1024)), FileError::Kind::notFound);
    EXPECT_EQ(kindOf(files().readWholeFile(path("no/folder/absent.json"), 1024)), FileError::Kind::notFound);
    ASSERT_FALSE(files().createFolders(path("a/b")));
    EXPECT_EQ(kindOf(files().readWholeFile(path("a/b"), 1024)), FileError::Kind::other)
        << "a folder is not a file";
}

TEST_P(FilesContract, CreatesFoldersWithParentsUnlessAFileIsInTheWay) {
    EXPECT_FALSE(files().createFolders(path("x/y/z")));
    EXPECT_FALSE(files().createFolders(path("x/y/z"))) << "an existing folder is no failure";
    EXPECT_TRUE(files().exists(path("x/y/z")));
    ASSERT_FALSE(files().replaceAtomically(path("x/file"), "1"));
    EXPECT_TRUE(files().createFolders(path("x/file/sub")));
}

TEST_P(FilesContract, ReplacesWholeFilesAndRenamesWithoutReplacing) {
    EXPECT_TRUE(files().replaceAtomically(path("missing/f.json"), "x")) << "no folder, no file";
    ASSERT_FALSE(files().replaceAtomically(path("f.json"), "old"));
    ASSERT_FALSE(files().replaceAtomically(path("f.json"), "new"));
    EXPECT_EQ(read("f.json"), QByteArray("new"));

    ASSERT_FALSE(files().replaceAtomically(path("g.json"), "other"));
    EXPECT_TRUE(files().rename(path("f.json"), path("g.json")));
    EXPECT_EQ(read("g.json"), QByteArray("other"));
    EXPECT_FALSE(files().rename(path("f.json"), path("h.json")));
    EXPECT_FALSE(files().exists(path("f.json")));
    EXPECT_EQ(read("h.json"), QByteArray("new"));
}

INSTANTIATE_TEST_SUITE_P(HostAndSim, FilesContract, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "Host" : "Sim"; });

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The sizes straddle QFileDevice's write buffer: both the small save that stays in the buffer until
// the commit and the large one that reaches the disk at once must fail before anything is replaced.
class WriteLimitedSave : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(WriteLimitedSave, ReportsTheErrorAndLeavesTheOldFileWhole) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    host::QtFiles files(temp.path());
    const QString path = temp.filePath(QStringLiteral("Setups.json"));
    ASSERT_FALSE(files.replaceAtomically(path, "[old]"));

    FileStatus status;
    {
        const test::FileSizeLimit limit(1024);
        status = files.replaceAtomically(path, QByteArray(GetParam(), 'n'));
    }
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->description.startsWith(path + QStringLiteral(": ")))
        << status->description.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("[old]"));
    EXPECT_EQ(entriesOf(temp.path()), QStringList{QStringLiteral("Setups.json")})
        << "no temporary file is left";

    ASSERT_FALSE(files.replaceAtomically(path, QByteArray(GetParam(), 'n'))) << "without the limit it saves";
    EXPECT_EQ(contentOf(path).size(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WriteLimitedSave, ::testing::Values(1500, 64 * 1024, 1024 * 1024));

TEST(QtFiles, AFullDiskLeavesTheOldFileWhole) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.path();
    const test::ChildRun run = test::runOnTinyTmpfs(folder, "64k", [&]() -> QString {
        host::QtFiles files(folder);
        const QString path = folder + QStringLiteral("/Setups.json");
        if (files.replaceAtomically(path, "[old]"))
            return QStringLiteral("the first save failed");
        test::fillDisk(folder + QStringLiteral("/filler"));
        if (!files.replaceAtomically(path, QByteArray(3000, 'n')))
            return QStringLiteral("the save on a full disk reported success");
        if (contentOf(path) != "[old]")
            return QStringLiteral("the old file was replaced by %1 bytes").arg(contentOf(path).size());
        if (entriesOf(folder) != QStringList{QStringLiteral("filler"), QStringLiteral("Setups.json")})
            return QStringLiteral("left behind: ") + entriesOf(folder).join(u' ');
        return {};
    });
    if (!run.available)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
}

TEST(MemoryFiles, InjectedFailuresHitOnlyTheirOperation) {
    sim::MemoryFiles files;
    files.put(QStringLiteral("/d/f"), "bytes");
    files.failOperation(sim::MemoryFiles::Operation::read, QStringLiteral("EIO"));
    EXPECT_EQ(std::get<FileError>(files.readWholeFile(QStringLiteral("/d/f"), 1024)).description,
              QStringLiteral("EIO"));
    EXPECT_EQ(kindOf(files.readWholeFile(QStringLiteral("/d/none"), 1024)), FileError::Kind::notFound);
    EXPECT_FALSE(files.rename(QStringLiteral("/d/f"), QStringLiteral("/d/g")));
    EXPECT_EQ(files.entries(QStringLiteral("/d")), QStringList{QStringLiteral("g")});
}

TEST(VirtualWallClock, MovesWithTheVirtualClock) {
    VirtualExecutor executor;
    sim::VirtualWallClock clock(executor);
    const QDateTime start(QDate(2030, 6, 1), QTime(12, 0, 0, 500), Qt::UTC);
    clock.set(start);
    executor.advance(std::chrono::milliseconds(1750));
    EXPECT_EQ(clock.now(), start.addMSecs(1750));
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);
}
