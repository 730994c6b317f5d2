/*
 * Tests the Files contract twice, on the host's Qt-backed files in a temporary folder and on the
 * in-memory simulation, then host-only behaviour that needs a real file system. Throughout, a
 * falsy result from createFolders, replaceAtomically or rename means success, and a FileStatus
 * with a value carries the error. The host tests cause real write failures with a file-size limit
 * or a full tmpfs and check that the old file and the folder are left as they were. Further tests
 * cover saves through symbolic links, modes under an open umask, removal of leftover temporaries,
 * failure injection and the virtual wall clock.
 */
#include "platform/full_disk.h"
#include "platform/host/qt_files.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/virtual_wall_clock.h"
#include "support/virtual_executor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace plenthorn;

namespace {

// The same contract, checked against the host's files and the simulated ones.
class FilesContract : public ::testing::TestWithParam<bool> {
protected:
    // true runs the host implementation rooted at the temporary folder, false the memory one at a
    // fixed path; either way the root must be created without error.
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
    // Any read error, not only a missing file, comes back as nullopt.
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

// std::get throws when the read succeeded, so a test expecting an error fails instead of reading a
// kind that is not there.
FileError::Kind kindOf(const std::variant<QByteArray, FileError>& result) {
    return std::get<FileError>(result).kind;
}

} // namespace

TEST_P(FilesContract, TellsAMissingFileFromOtherReadFailures) {
    // A missing file and a file under a missing folder both count as notFound.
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
    // A plain file at x/file sits in the way, so folders below it cannot be made.
    ASSERT_FALSE(files().replaceAtomically(path("x/file"), "1"));
    EXPECT_TRUE(files().createFolders(path("x/file/sub")));
}

TEST_P(FilesContract, ReplacesWholeFilesAndRenamesWithoutReplacing) {
    EXPECT_TRUE(files().replaceAtomically(path("missing/f.json"), "x")) << "no folder, no file";
    ASSERT_FALSE(files().replaceAtomically(path("f.json"), "old"));
    ASSERT_FALSE(files().replaceAtomically(path("f.json"), "new"));
    EXPECT_EQ(read("f.json"), QByteArray("new"));

    ASSERT_FALSE(files().replaceAtomically(path("g.json"), "other"));
    // Renaming onto an existing g.json fails and keeps g.json's content; renaming to the free name
    // h.json moves f.json there.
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
    // A failed open gives a marker that no expected content equals.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entriesOf(const QString& folder) {
    // Hidden and system entries are listed too, so dot-prefixed temporaries show up; QDir sorts
    // the names ignoring case.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The sizes straddle QFileDevice's write buffer: both the small save that stays in the buffer until
// the commit and the large one that reaches the disk at once must fail before anything is replaced.
class WriteLimitedSave : public ::testing::TestWithParam<int> {};

} // namespace

// Every size exceeds the 1024-byte limit, so each save must fail, name the path in its error, keep
// [old] and leave only Setups.json; with the limit gone, the same save succeeds at full size.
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
    // The body runs in a child with a 64k tmpfs over the folder and returns an empty string when
    // all holds, else what went wrong.
    const test::ChildRun run = test::runOnTinyTmpfs(folder, "64k", [&]() -> QString {
        host::QtFiles files(folder);
        const QString path = folder + QStringLiteral("/Setups.json");
        if (files.replaceAtomically(path, "[old]"))
            return QStringLiteral("the first save failed");
        // The filler stays behind, so afterwards the folder must hold exactly filler and
        // Setups.json, in that sorted order.
        test::fillDisk(folder + QStringLiteral("/filler"));
        // Here a falsy result would be a save that claims success on the full disk.
        if (!files.replaceAtomically(path, QByteArray(3000, 'n')))
            return QStringLiteral("the save on a full disk reported success");
        if (contentOf(path) != "[old]")
            return QStringLiteral("the old file was replaced by %1 bytes").arg(contentOf(path).size());
        if (entriesOf(folder) != QStringList{QStringLiteral("filler"), QStringLiteral("Setups.json")})
            return QStringLiteral("left behind: ") + entriesOf(folder).join(u' ');
        return {};
    });
    // A machine where no such mount can be made skips the test rather than failing it.
    if (!run.available)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
}

TEST(MemoryFiles, InjectedFailuresHitOnlyTheirOperation) {
    sim::MemoryFiles files;
    files.put(QStringLiteral("/d/f"), "bytes");
    // Only reads fail with the injected description; a missing file still reads as notFound, and
    // rename still succeeds.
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
    // Only the executor's virtual time moves, and the clock must follow it by exactly 1750 ms.
    executor.advance(std::chrono::milliseconds(1750));
    EXPECT_EQ(clock.now(), start.addMSecs(1750));
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);
}

namespace {

// Owner and group that giveToOtherUser assigns; changing ownership to them needs root.
constexpr uid_t otherUser = 65534;

// The process's umask for the life of the object.
struct Umask {
    mode_t saved;
    // ::umask returns the previous mask, which the destructor puts back.
    explicit Umask(mode_t mask) : saved(::umask(mask)) {}
    ~Umask() { ::umask(saved); }
};

mode_t modeOf(const QString& path) {
    struct stat info {};
    // lstat reports the path itself, not a link's target; only the permission, setuid, setgid and
    // sticky bits are kept, and 0 stands for a failed lstat.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool giveToOtherUser(const QString& path) {
    // lchown changes the link itself when the path is a symbolic link, which the case of a link
    // owned by another user needs.
    return ::lchown(QFile::encodeName(path).constData(), otherUser, otherUser) == 0;
}

// A save through a symbolic link at `Setups.json`: what the link points to, and whether the save
// writes there (the link stays a link) or is refused with both left as they were.
struct LinkCase {
    const char* name;
    // Makes what the link points to in `folder` and returns its path (empty to skip the case).
    std::function<QString(const QString& folder)> target;
    bool written;
};

class SaveThroughLink : public ::testing::TestWithParam<LinkCase> {};

} // namespace

TEST_P(SaveThroughLink, FollowsOnlyALinkToARegularFileOfItsOwner) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString target = GetParam().target(temp.path());
    if (target.isEmpty())
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString link = temp.filePath(QStringLiteral("Setups.json"));
    ASSERT_TRUE(QFile::link(target, link));
    struct stat before {};
    // stat follows the link, so before and after describe the target: on refusal, neither its
    // existence nor, if it existed, its inode and mode may change.
    const bool targetExisted = ::stat(QFile::encodeName(target).constData(), &before) == 0;

    host::QtFiles files(temp.path());
    const FileStatus status = files.replaceAtomically(link, "[new]");

    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    struct stat after {};
    const bool targetExists = ::stat(QFile::encodeName(target).constData(), &after) == 0;
    if (GetParam().written) {
        EXPECT_FALSE(status.has_value()) << status->description.toStdString();
        EXPECT_EQ(contentOf(target), QByteArray("[new]"));
        return;
    }
    ASSERT_TRUE(status.has_value());
    // A refusal's error names the link path, not only the target.
    EXPECT_TRUE(status->description.contains(link)) << status->description.toStdString();
    EXPECT_EQ(targetExists, targetExisted);
    if (targetExisted) {
        EXPECT_EQ(after.st_ino, before.st_ino) << "nothing replaced it";
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

namespace {

// Writes [old] and, for otherOwner, hands the file to otherUser; any failed step gives an empty
// path, which makes the case skip.
QString regularFile(const QString& path, bool otherOwner) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("[old]");
    file.close();
    return !otherOwner || giveToOtherUser(path) ? path : QString();
}

// Only the two cases that end at this user's regular file expect a write; a fifo, /dev/null, a
// folder, a dangling link, a file of another user and a hop link of another user must all be
// refused.
const LinkCase linkCases[] = {
    {"OwnRegularFile", [](const QString& f) { return regularFile(f + QStringLiteral("/kept.json"), false); },
     true},
    {"OwnFileThroughAnotherLink",
     [](const QString& f) {
         const QString file = regularFile(f + QStringLiteral("/kept.json"), false);
         const QString hop = f + QStringLiteral("/hop");
         // The link points at a second link, so the save has to follow two hops to reach the file.
         return QFile::link(file, hop) ? hop : QString();
     },
     true},
    {"Fifo",
     [](const QString& f) {
         const QString fifo = f + QStringLiteral("/fifo");
         return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 ? fifo : QString();
     },
     false},
    {"Device", [](const QString&) { return QStringLiteral("/dev/null"); }, false},
    {"Folder",
     [](const QString& f) {
         const QString folder = f + QStringLiteral("/folder");
         return QDir().mkdir(folder) ? folder : QString();
     },
     false},
    {"Nothing", [](const QString& f) { return f + QStringLiteral("/absent.json"); }, false},
    {"FileOfAnotherUser",
     [](const QString& f) { return regularFile(f + QStringLiteral("/theirs.json"), true); }, false},
    {"FileThroughALinkOfAnotherUser",
     [](const QString& f) {
         const QString file = regularFile(f + QStringLiteral("/kept.json"), false);
         const QString hop = f + QStringLiteral("/hop");
         // The file is this user's; only the intermediate link is given away.
         return QFile::link(file, hop) && giveToOtherUser(hop) ? hop : QString();
     },
     false},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(QtFiles, SaveThroughLink, ::testing::ValuesIn(linkCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(QtFiles, FoldersAreTheUsersAloneAndFilesNotWritableByOthersWhateverTheUmask) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // With umask 0 nothing masks the modes, so any restriction seen must come from QtFiles itself.
    const Umask open(0);
    host::QtFiles files(temp.path());
    ASSERT_FALSE(files.createFolders(temp.filePath(QStringLiteral("a/b"))));
    EXPECT_EQ(modeOf(temp.filePath(QStringLiteral("a"))), 0700u);
    EXPECT_EQ(modeOf(temp.filePath(QStringLiteral("a/b"))), 0700u);

    const QString created = temp.filePath(QStringLiteral("a/b/new.json"));
    ASSERT_FALSE(files.replaceAtomically(created, "[new]"));
    // Only the group and other write bits are checked; the rest of a new file's mode is left open.
    EXPECT_EQ(modeOf(created) & 022, 0u) << std::oct << modeOf(created);

    const QString shared = temp.filePath(QStringLiteral("a/b/shared.json"));
    ASSERT_FALSE(files.replaceAtomically(shared, "[old]"));
    ::chmod(QFile::encodeName(shared).constData(), 0666);
    ASSERT_FALSE(files.replaceAtomically(shared, "[new]"));
    EXPECT_EQ(modeOf(shared), 0644u) << "others lose the write; the rest of its mode stays";
}

// A save that was cut short (the program killed) left its temporary file; the next save of the same
// file removes it, and nothing that is not such a leftover of this user.
TEST(QtFiles, ASaveRemovesTheTemporaryFilesEarlierSavesLeft) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir folder(temp.path());
    auto make = [&](const char* name) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[half");
    };
    // Leftovers are a dot, the file name, a dot and a suffix of lower-case letters and digits;
    // each kept name breaks at least one of these, and a folder with such a name is kept too.
    for (const char* leftover : {".Setups.json.1x9k2", ".Setups.json.3w5e11ltuwrzl"})
        make(leftover);
    const QStringList kept = {QStringLiteral(".Other.json.1x9k2"), QStringLiteral(".Setups.json.X1"),
                              QStringLiteral(".Setups.json.a.b"), QStringLiteral("Setups.json.1x9k2"),
                              QStringLiteral("notes")};
    for (const QString& name : kept)
        make(name.toLatin1().constData());
    ASSERT_TRUE(folder.mkdir(QStringLiteral(".Setups.json.d1r")));
    const bool asRoot = ::geteuid() == 0;
    // Only root can give a file away; a matching file of another user must be kept.
    if (asRoot) {
        make(".Setups.json.7heir5");
        ASSERT_TRUE(giveToOtherUser(folder.filePath(QStringLiteral(".Setups.json.7heir5"))));
    }

    host::QtFiles files(temp.path());
    ASSERT_FALSE(files.replaceAtomically(folder.filePath(QStringLiteral("Setups.json")), "[new]"));

    QStringList expected =
        kept + QStringList{QStringLiteral(".Setups.json.d1r"), QStringLiteral("Setups.json")};
    if (asRoot)
        expected << QStringLiteral(".Setups.json.7heir5");
    // Both lists are sorted, so the check ignores listing order.
    expected.sort();
    QStringList left = entriesOf(temp.path());
    left.sort();
    EXPECT_EQ(left, expected);
}
