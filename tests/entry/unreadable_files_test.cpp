// Every file the program reads, against every kind of thing that may sit at its path: nothing makes
// a read wait (a FIFO would hang the test for good), nothing the program could not read is destroyed
// or rewritten, and the user is told. The reads are the program's own, on a real folder.
#include "engine/setup_store.h"
#include "engine/setups_codec.h"
#include "entry/plenthorn_app.h"
#include "platform/host/image_reader_thumbnailer.h"
#include "platform/host/qt_files.h"
#include "platform/host/qt_wall_clock.h"
#include "platform/host/settings_user_defaults.h"
#include "platform/sim/desktop_pictures.h"
#include "support/capturing_log_sink.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace plenthorn;

namespace {

enum class Kind {
    usable,
    empty,
    garbage,
    overLimit,
    fifo,
    folder,
    linkLoop,
    danglingLink,
    linkToDevZero,
    mode000,
    foreignTarget
};

struct KindCase {
    Kind kind;
    const char* name;
};

constexpr KindCase kinds[] = {
    {Kind::usable, "a usable file"},
    {Kind::empty, "an empty file"},
    {Kind::garbage, "garbage"},
    {Kind::overLimit, "a file over the limit"},
    {Kind::fifo, "a FIFO"},
    {Kind::folder, "a folder"},
    {Kind::linkLoop, "a loop of links"},
    {Kind::danglingLink, "a link to nothing"},
    {Kind::linkToDevZero, "a link to /dev/zero"},
    {Kind::mode000, "a file of mode 000"},
    {Kind::foreignTarget, "a link to another owner's unreadable file"},
};

// Bytes no reader takes for its format: binary, lines without "=", unbalanced brackets.
constexpr char garbageBytes[] = "\x89\x00\xff\xfe garbage [[{{ no equals here\n\x01\x02\x03 ]]\n";
const QByteArray garbage = QByteArray(garbageBytes, sizeof garbageBytes - 1);
const QString foreignFile = QStringLiteral("/etc/shadow");
constexpr uid_t nobody = 65534;

// Root reads every file: a kind that only another user cannot read is read as that user, in a child.
bool readsAsAnotherUser(Kind kind) {
    return ::geteuid() == 0 && (kind == Kind::mode000 || kind == Kind::foreignTarget);
}

// Runs `checks` as this user, or as nobody in a child where the kind needs it; their failures count
// either way. The child is a fresh run of this test (a fork of this process could hang on a lock
// another thread holds), with a folder of its own that it hands to nobody and removes at the end.
void runChecks(Kind kind, const QString& folder, const std::function<void()>& checks) {
    if (!readsAsAnotherUser(kind)) {
        checks();
        return;
    }
    for (QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        ::chmod(QFile::encodeName(it.next()).constData(), 0777);
    ::chown(QFile::encodeName(folder).constData(), nobody, nobody);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                std::_Exit(2);
            checks();
            const bool failed = ::testing::Test::HasFailure();
            QDir(folder).removeRecursively();
            std::_Exit(failed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// What is at a path, to tell that it is still there, the same: its kind, a link's target, a file's bytes.
QString snapshot(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(info.st_mode)) {
        char target[4096] = {};
        const ssize_t size = ::readlink(name.constData(), target, sizeof target - 1);
        return QStringLiteral("link to ") + QFile::decodeName(QByteArray(target, std::max<ssize_t>(size, 0)));
    }
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("FIFO");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder");
    if ((info.st_mode & 0777) == 0)
        return QStringLiteral("mode 000 of %1 bytes").arg(info.st_size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unopenable");
    // A large file is told by its size and its first bytes.
    return QStringLiteral("%1 bytes: ").arg(info.st_size) + QString::fromLatin1(file.read(256).toHex());
}

// Makes `kind` at `path`; false when this machine cannot make it (as root, every file is readable).
bool make(Kind kind, const QString& path, const QByteArray& usable, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    switch (kind) {
    case Kind::usable:
        return write(usable);
    case Kind::empty:
        return write({});
    case Kind::garbage:
        return write(garbage);
    case Kind::overLimit: {
        QFile file(path);
        return write(usable) && file.resize(limit + 1); // sparse: no disk is used
    }
    case Kind::fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Kind::folder:
        return QDir().mkdir(path);
    case Kind::linkLoop:
        return ::symlink(QFile::encodeName(QFileInfo(path).fileName()).constData(), name.constData()) == 0;
    case Kind::danglingLink:
        return ::symlink("nothing-here", name.constData()) == 0;
    case Kind::linkToDevZero:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case Kind::mode000:
        return write(usable) && ::chmod(name.constData(), 0) == 0;
    case Kind::foreignTarget: {
        if (::geteuid() != 0) // a file of root's that this user cannot read, where the system has one
            return QFileInfo::exists(foreignFile) && !QFileInfo(foreignFile).isReadable() &&
                   QFile::link(foreignFile, path);
        const QString target = QFileInfo(path).path() + QStringLiteral("/owned-by-root");
        QFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write(usable) == usable.size() &&
               file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
               QFile::link(target, path);
    }
    }
    return false;
}

// Everything in `folder` but `except`.
QStringList othersIn(const QString& folder, const QString& except) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(except);
    names.removeAll(QStringLiteral("owned-by-root"));
    return names;
}

QByteArray usableSetups() {
    DisplaySnapshot display;
    display.uuid = QStringLiteral("display-1");
    display.name = QStringLiteral("Display");
    display.frame = Rect{0, 0, 1920, 1080};
    const QDateTime at(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC);
    return encodeSetups({DisplaySetup{QUuid::createUuidV5(QUuid(), QStringLiteral("a")),
                                      display.uuid,
                                      QStringLiteral("Desk"),
                                      {display},
                                      display.uuid,
                                      DockStyle{},
                                      at,
                                      at}})
        .bytes;
}

QByteArray usablePicture() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(sim::paintDesktopPicture(0, {64, 36}));
    return bytes;
}

class UnreadableFiles : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_folder = m_temp.path();
    }
    // Makes the case at `name` in the folder; false (the case skipped) when it cannot be made here.
    bool place(const QString& name, const QByteArray& usable, qint64 limit) {
        m_path = m_folder + QLatin1Char('/') + name;
        if (!make(GetParam().kind, m_path, usable, limit))
            return false;
        m_original = snapshot(m_path);
        return true;
    }
    Kind kind() const { return GetParam().kind; }
    bool readable() const { return kind() == Kind::usable; }

    QTemporaryDir m_temp;
    QString m_folder;
    QString m_path;
    QString m_original;
    CapturingLogSink m_log;
};

} // namespace

// What cannot be read is moved aside whole, and the model learns where and why.
TEST_P(UnreadableFiles, Setups) {
    ASSERT_TRUE(QDir().mkpath(m_folder + QStringLiteral("/Plenthorn")));
    if (!place(QStringLiteral("Plenthorn/Setups.json"), usableSetups(), SetupStore::fileLimit))
        GTEST_SKIP() << "cannot be made here";
    runChecks(kind(), m_folder, [&] {
        host::QtFiles files(m_folder);
        host::QtWallClock clock;
        SetupStore store(files, clock, m_log);
        const std::vector<DisplaySetup> loaded = store.load();
        if (readable()) {
            EXPECT_EQ(loaded.size(), 1u);
            EXPECT_EQ(store.unusable(), std::nullopt);
            EXPECT_EQ(snapshot(m_path), m_original);
            return;
        }
        EXPECT_TRUE(loaded.empty());
        ASSERT_TRUE(store.unusable().has_value());
        EXPECT_EQ(store.unusable()->path, m_path);
        ASSERT_TRUE(store.unusable()->keptAs.has_value());
        const QString keptAs = *store.unusable()->keptAs;
        EXPECT_EQ(snapshot(keptAs), m_original) << "set aside as it was";
        EXPECT_EQ(othersIn(m_folder + QStringLiteral("/Plenthorn"), QStringLiteral("Setups.json")),
                  QStringList{QFileInfo(keptAs).fileName()});
        if (kind() == Kind::overLimit) {
            EXPECT_TRUE(store.unusable()->reason.contains(QStringLiteral("larger than")))
                << store.unusable()->reason.toStdString();
        }
        EXPECT_FALSE(store.save({}).has_value());
        EXPECT_EQ(snapshot(keptAs), m_original) << "no save touches it";
    });
}

// What cannot be read is never written; the settings last the run, and say so.
TEST_P(UnreadableFiles, Settings) {
    if (!place(QStringLiteral("Plenthorn.conf"), "[General]\nAppearance=dark\n",
               host::SettingsUserDefaults::fileLimit))
        GTEST_SKIP() << "cannot be made here";
    runChecks(kind(), m_folder, [&] {
        host::SettingsUserDefaults defaults(m_log, m_path);
        const bool readsAsSettings = readable() || kind() == Kind::empty;
        EXPECT_EQ(defaults.keptForThisRunOnly().has_value(), !readsAsSettings)
            << defaults.keptForThisRunOnly().value_or(QString()).toStdString();
        if (readable()) {
            EXPECT_EQ(defaults.stringValue(QStringLiteral("Appearance")), QStringLiteral("dark"));
        }
        defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("light"));
        EXPECT_EQ(defaults.stringValue(QStringLiteral("Appearance")), QStringLiteral("light"));
        if (readsAsSettings)
            return;
        EXPECT_EQ(snapshot(m_path), m_original) << "left as it is";
        EXPECT_EQ(m_log.messages().size(), 1) << m_log.messages().join(u'\n').toStdString();
        EXPECT_EQ(defaults.saveFailure(), std::nullopt);
    });
}

// The simulated Dock's own settings: what cannot be read is ignored, logged and not written over.
TEST_P(UnreadableFiles, SimulatedDock) {
    if (!place(QStringLiteral("SimulatedDock.json"), "{\"orientation\": \"right\"}",
               sim::dockPreferencesFileLimit))
        GTEST_SKIP() << "cannot be made here";
    runChecks(kind(), m_folder, [&] {
        const auto values = PlenthornApp::savedDockPreferences(m_path, m_log);
        EXPECT_EQ(values.has_value(), readable());
        EXPECT_EQ(m_log.messages().size(), readable() ? 0 : 1);
        EXPECT_EQ(snapshot(m_path), m_original);
    });
}

// A desktop picture: no thumbnail, a log line, and the file kept when the pictures are written again.
TEST_P(UnreadableFiles, DesktopPicture) {
    if (!place(QStringLiteral("1-dawn.jpg"), usablePicture(), host::pictureFileLimit))
        GTEST_SKIP() << "cannot be made here";
    runChecks(kind(), m_folder, [&] {
        const QUrl url = QUrl::fromLocalFile(m_path);
        EXPECT_EQ(host::ImageReaderThumbnailer().thumbnail(url, 32).has_value(), readable());
        PlenthornApp::logUnusableDesktopPictures({url}, m_log);
        EXPECT_EQ(m_log.messages().size(), readable() ? 0 : 1);
        host::QtFiles files(m_folder);
        ASSERT_TRUE(
            std::holds_alternative<std::vector<QUrl>>(sim::writeDesktopPictures(files, m_folder, {64, 36})));
        EXPECT_EQ(snapshot(m_path), m_original);
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFiles, ::testing::ValuesIn(kinds), [](const auto& test) {
    std::string name;
    for (const char c : std::string(test.param.name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
});
