#include "platform/host/qt_files.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/virtual_wall_clock.h"
#include "platform/virtual_executor.h"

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
        const auto content = files().readWholeFile(path(relative));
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
    EXPECT_EQ(kindOf(files().readWholeFile(path("absent.json"))), FileError::Kind::notFound);
    EXPECT_EQ(kindOf(files().readWholeFile(path("no/folder/absent.json"))), FileError::Kind::notFound);
    ASSERT_FALSE(files().createFolders(path("a/b")));
    EXPECT_EQ(kindOf(files().readWholeFile(path("a/b"))), FileError::Kind::other) << "a folder is not a file";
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
                         [](const auto& info) { return info.param ? "Host" : "Sim"; });

TEST(MemoryFiles, InjectedFailuresHitOnlyTheirOperation) {
    sim::MemoryFiles files;
    files.put(QStringLiteral("/d/f"), "bytes");
    files.failOperation(sim::MemoryFiles::Operation::read, QStringLiteral("EIO"));
    EXPECT_EQ(std::get<FileError>(files.readWholeFile(QStringLiteral("/d/f"))).description,
              QStringLiteral("EIO"));
    EXPECT_EQ(kindOf(files.readWholeFile(QStringLiteral("/d/none"))), FileError::Kind::notFound);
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
