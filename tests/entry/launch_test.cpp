// How the program starts and ends as a process: the signals that quit it, a start without a display,
// and one copy per user, the last two with the real program in child processes.
#include "entry/display_guard.h"
#include "entry/plenthorn_app.h"
#include "entry/quit_on_signals.h"
#include "platform/host/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace plenthorn::testing {
namespace {

using namespace std::chrono_literals;

// Handles events until `done` holds; false when it still does not after `limit`.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(limit);
    while (!done() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, EndsTheRunThroughTheOrdinaryQuitAndTheOldHandlerComesBack) {
    struct sigaction before = {}, after = {};
    sigaction(GetParam(), nullptr, &before);
    int quits = 0;
    {
        QuitOnSignals quitOnSignals([&quits] { ++quits; });
        ASSERT_EQ(::raise(GetParam()), 0);
        EXPECT_EQ(quits, 0); // not from inside the signal handler
        EXPECT_TRUE(pumpUntil([&] { return quits > 0; }, 5s));
        EXPECT_EQ(quits, 1);
    }
    sigaction(GetParam(), nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

INSTANTIATE_TEST_SUITE_P(Launch, QuitSignal, ::testing::Values(SIGHUP, SIGINT, SIGTERM),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

// A private home and runtime folder for the program, on Qt's offscreen platform unless told otherwise.
struct ProgramWorld {
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    ProgramWorld() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = root.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            environment.insert(QString::fromLatin1(name), folder);
        }
        QDir().mkpath(runtimeFolder());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        ::chmod(QFile::encodeName(runtimeFolder()).constData(), 0700);
        // Under AddressSanitizer the child's leaks fail its exit too, but for what libdbus keeps for good.
        environment.insert(
            QStringLiteral("LSAN_OPTIONS"),
            QStringLiteral("suppressions=%1").arg(QStringLiteral(PLENTHORN_LEAK_SUPPRESSIONS)));
    }
    QString runtimeFolder() const { return root.filePath(QStringLiteral("runtime")); }
    QString socketPath() const { return runtimeFolder() + QStringLiteral("/plenthorn.socket"); }

    std::unique_ptr<QProcess> start(const QString& platform = QStringLiteral("offscreen")) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = environment;
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(PLENTHORN_EXECUTABLE), {});
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }
};

// clang's ThreadSanitizer runtime fails a check of its own in the child of the clone() with which
// QProcess starts a program; under it the tests that start the program are skipped (they run with
// gcc and under AddressSanitizer).
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PLENTHORN_SKIP_PROGRAM_STARTS() GTEST_SKIP() << "clang's ThreadSanitizer cannot start a program"
#endif
#endif
#ifndef PLENTHORN_SKIP_PROGRAM_STARTS
#define PLENTHORN_SKIP_PROGRAM_STARTS() (void)0
#endif

bool running(const QProcess& process) {
    return process.state() != QProcess::NotRunning;
}

// SIGTERM while the setups cannot be saved (a file where their folder should be): the quit tries once
// more and logs what is lost.
TEST(QuitSignal, LogsWhatIsLostWhenTheLastSaveFails) {
    PLENTHORN_SKIP_PROGRAM_STARTS();
    ProgramWorld world;
    QFile blocker(world.root.filePath(QStringLiteral("XDG_DATA_HOME/Plenthorn")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::unique_ptr<QProcess> program = world.start();
    QByteArray log;
    ASSERT_TRUE(pumpUntil([&] {
        log += program->readAllStandardError();
        return log.contains("Could not save setups") || !running(*program);
    })) << log.toStdString();
    ASSERT_TRUE(running(*program)) << log.toStdString();
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(30000));
    log += program->readAllStandardError();
    EXPECT_EQ(program->exitCode(), 0);
    const qsizetype lost = log.indexOf("Quitting without saving the changes to the setups: ");
    ASSERT_GE(lost, 0) << log.toStdString();
    EXPECT_TRUE(log.mid(lost).contains(QFile::encodeName(blocker.fileName()) + " is not a folder"))
        << log.toStdString();
}

// A FIFO at every path the program reads: it starts, says what it could not read, leaves each FIFO
// as it is (the setups' one moved aside) and a SIGTERM still ends it.
TEST(QuitSignal, AFifoAtEveryPathItReadsBlocksNeitherTheLaunchNorTheQuit) {
    PLENTHORN_SKIP_PROGRAM_STARTS();
    ProgramWorld world;
    const QString data = world.root.filePath(QStringLiteral("XDG_DATA_HOME/Plenthorn/"));
    const QStringList fifos{
        data + QStringLiteral("Setups.json"), data + QStringLiteral("SimulatedDock.json"),
        world.root.filePath(QStringLiteral("XDG_CONFIG_HOME/Plenthorn/Plenthorn.conf")),
        world.root.filePath(QStringLiteral("XDG_CACHE_HOME/Plenthorn/desktop-pictures/1-dawn.jpg"))};
    for (const QString& fifo : fifos) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(fifo).path()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    }
    std::unique_ptr<QProcess> program = world.start();
    QByteArray log;
    const QByteArrayList told{"Set aside the unusable setups file", "Could not read the settings file",
                              "simulated Dock's settings", "A desktop picture is not shown"};
    const auto allTold = [&] {
        return std::all_of(told.begin(), told.end(),
                           [&](const QByteArray& line) { return log.contains(line); });
    };
    ASSERT_TRUE(pumpUntil([&] {
        log += program->readAllStandardError();
        return allTold() || !running(*program);
    })) << log.toStdString();
    ASSERT_TRUE(running(*program)) << log.toStdString();
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(30000));
    EXPECT_EQ(program->exitCode(), 0);
    QStringList setAside =
        QDir(data).entryList({QStringLiteral("Setups.unreadable-*.json")}, QDir::Files | QDir::System);
    ASSERT_EQ(setAside.size(), 1);
    for (const QString& fifo : fifos.mid(1) + QStringList{data + setAside.front()})
        EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile()) << fifo.toStdString();
}

class NoDisplay : public ::testing::TestWithParam<const char*> {
    void SetUp() override { PLENTHORN_SKIP_PROGRAM_STARTS(); }
};

TEST_P(NoDisplay, PrintsOneLineThatSaysSoAndFails) {
    ProgramWorld world;
    if (*GetParam())
        world.environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(GetParam()));
    auto program = world.start(QString());
    ASSERT_TRUE(program->waitForFinished(30000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 1);
    const QString expected = noDisplayMessage(QString::fromLatin1(GetParam()), QString()) + u'\n';
    EXPECT_EQ(QString::fromLocal8Bit(program->readAllStandardError()), expected);
    EXPECT_FALSE(QFile::exists(world.socketPath()));
}

// None set, and one that no server answers.
INSTANTIATE_TEST_SUITE_P(Launch, NoDisplay, ::testing::Values("", ":8765"),
                         [](const auto& test) { return *test.param ? "Unreachable" : "Unset"; });

TEST(NoDisplayMessage, NamesTheDisplayThatFailedBoundedOrSaysThatNoneIsSet) {
    EXPECT_TRUE(noDisplayMessage({}, {}).contains(QStringLiteral("DISPLAY")));
    EXPECT_TRUE(noDisplayMessage(QStringLiteral(":3"), {}).contains(QStringLiteral("\":3\"")));
    EXPECT_TRUE(noDisplayMessage({}, QStringLiteral("wayland-1")).contains(QStringLiteral("wayland-1")));
    EXPECT_LT(noDisplayMessage(QString(100000, u'x'), {}).size(), 300);
}

// The folder the README tells the user to delete to have the desktop pictures painted afresh.
TEST(Folders, DesktopPicturesAreKeptInTheUsersCache) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    EXPECT_EQ(PlenthornApp::desktopPicturesFolder(),
              cache.path() + QStringLiteral("/Plenthorn/desktop-pictures"));
    if (saved.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", saved);
}

// A runtime folder that is not private stops the launch with its message; no other folder is tried.
struct UnsafeRuntimeFolder {
    const char* name;
    std::function<void(const QByteArray& folder)> arrange;
    const char* problem; // %1: the folder
    bool needsRoot;
};

class UnsafeRuntime : public ::testing::TestWithParam<UnsafeRuntimeFolder> {
    void SetUp() override { PLENTHORN_SKIP_PROGRAM_STARTS(); }
};

TEST_P(UnsafeRuntime, StopsTheLaunchWithItsMessageAndTakesNoFallback) {
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    ProgramWorld world;
    const QString temporary = world.root.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    world.environment.insert(QStringLiteral("TMPDIR"), temporary);
    GetParam().arrange(QFile::encodeName(world.runtimeFolder()));
    auto program = world.start();
    ASSERT_TRUE(program->waitForFinished(30000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 1);
    const QString expected = QStringLiteral("Plenthorn does not start: %1.\n")
                                 .arg(QString::fromLatin1(GetParam().problem).arg(world.runtimeFolder()));
    const QString error = QString::fromLocal8Bit(program->readAllStandardError());
    EXPECT_TRUE(error.contains(expected)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(world.socketPath()));
    EXPECT_FALSE(QFile::exists(temporary + QStringLiteral("/plenthorn-%1").arg(::geteuid())))
        << "no folder of its own in the temporary folder";
}

INSTANTIATE_TEST_SUITE_P(
    Launch, UnsafeRuntime,
    ::testing::Values(UnsafeRuntimeFolder{"OpenToOthers",
                                          [](const QByteArray& folder) { ::chmod(folder.constData(), 0777); },
                                          "others can write to %1", false},
                      UnsafeRuntimeFolder{"OfAnotherUser",
                                          [](const QByteArray& folder) {
                                              ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
                                          },
                                          "%1 belongs to another user", true}),
    [](const auto& test) { return std::string(test.param.name); });

// Whether the copy that listens (or is about to listen) at `socket` answers "ok" to two reopen
// requests of the test's own, each waiting up to 30 s. The second answer comes only after the copy
// has handled the first (it opened a window), so it is idle then: a launch's request, which waits
// the program's 5 s, is answered at once however busy the machine is.
bool answersTwice(const QString& socket) {
    for (int i = 0; i < 2; ++i) {
        QLocalSocket client;
        QTimer retry; // a socket file left by a killed copy refuses until the new copy replaces it
        retry.start(20ms);
        if (!pumpUntil([&] {
                client.connectToServer(socket);
                if (client.waitForConnected(1000))
                    return true;
                client.abort();
                return false;
            }))
            return false;
        const auto waitEnd = std::chrono::steady_clock::now().time_since_epoch() + 30s;
        client.write(host::SingleInstance::reopenRequest(Instant(waitEnd)));
        if (!pumpUntil(
                [&] { return client.canReadLine() || client.state() == QLocalSocket::UnconnectedState; }) ||
            client.readLine() != "ok\n")
            return false;
    }
    return true;
}

// A later launch hands over to the running copy and ends with 0; SIGHUP ends the runner normally;
// a socket left by a killed copy does not stop the next launches. Launches that start together are
// the single-instance tests' (a launch started beside a copy still starting may wait longer than
// its 5 s on a busy machine).
TEST(OneCopy, ALaterLaunchHandsOverAndEndsAndAKilledCopysSocketIsReplaced) {
    PLENTHORN_SKIP_PROGRAM_STARTS();
    ProgramWorld world;
    std::unique_ptr<QProcess> runner = world.start();
    ASSERT_TRUE(answersTwice(world.socketPath()));
    std::unique_ptr<QProcess> later = world.start();
    ASSERT_TRUE(later->waitForFinished(30000));
    EXPECT_EQ(later->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later->exitCode(), 0) << later->readAllStandardError().toStdString();
    ASSERT_TRUE(running(*runner));

    ::kill(static_cast<pid_t>(runner->processId()), SIGHUP);
    ASSERT_TRUE(runner->waitForFinished(30000));
    EXPECT_EQ(runner->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(runner->exitCode(), 0);

    std::unique_ptr<QProcess> killed = world.start();
    QFileSystemWatcher watcher({world.runtimeFolder()});
    ASSERT_TRUE(pumpUntil([&] { return QFile::exists(world.socketPath()) || !running(*killed); }));
    ASSERT_TRUE(running(*killed));
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(world.socketPath()));

    std::unique_ptr<QProcess> third = world.start();
    ASSERT_TRUE(answersTwice(world.socketPath())) << "the stale socket is replaced";
    std::unique_ptr<QProcess> fourth = world.start();
    ASSERT_TRUE(fourth->waitForFinished(30000));
    EXPECT_EQ(fourth->exitCode(), 0) << fourth->readAllStandardError().toStdString();
    ASSERT_TRUE(running(*third));
    third->terminate();
    EXPECT_TRUE(third->waitForFinished(30000));
    EXPECT_EQ(third->exitCode(), 0);
}

// Every folder under `root` and every file in them, with its mode.
std::vector<std::pair<QString, mode_t>> modesUnder(const QString& root) {
    std::vector<std::pair<QString, mode_t>> found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
            found.emplace_back(path, info.st_mode);
    }
    return found;
}

// Started with umask 000 and relative XDG folders (which the XDG rules say to ignore) in a folder
// of its own: all it writes goes under the home folder, in folders of the user's alone, and no file
// there is writable by others; nothing lands in the folder it started in. What saves cut short by a
// kill in an earlier run left is gone.
TEST(Launch, WritesUnderHomeInPrivateFoldersWhateverTheUmaskAndIgnoresRelativeXdgFolders) {
    PLENTHORN_SKIP_PROGRAM_STARTS();
    ProgramWorld world;
    const QString home = world.root.filePath(QStringLiteral("home"));
    const QString startedIn = world.root.filePath(QStringLiteral("cwd"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(startedIn));
    const QStringList leftovers = {QStringLiteral("/.local/share/Plenthorn/.Setups.json.2k4j9x0a"),
                                   QStringLiteral("/.local/share/Plenthorn/.SimulatedDock.json.q1w2"),
                                   QStringLiteral("/.config/Plenthorn/Plenthorn.conf.Xy12aB"),
                                   QStringLiteral("/.config/Plenthorn/Plenthorn.conf.lock"),
                                   QStringLiteral("/.config/Plenthorn/Plenthorn.conf.lock.rmlock")};
    for (const QString& leftover : leftovers) {
        QString folder = home;
        for (const QString& part : QFileInfo(leftover).path().split(u'/', Qt::SkipEmptyParts))
            ::mkdir(QFile::encodeName(folder += u'/' + part).constData(), 0700);
        QFile file(home + leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(leftover.contains(QStringLiteral(".lock")) ? "4194305\nplenthorn\n\n" : "[{\"cut");
    }
    world.environment.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        world.environment.insert(QString::fromLatin1(name), QStringLiteral("relative"));
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = world.environment;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(env);
    program->setWorkingDirectory(startedIn);
    program->setChildProcessModifier([] { ::umask(0); });
    program->start(QStringLiteral(PLENTHORN_EXECUTABLE), {});
    ASSERT_TRUE(program->waitForStarted(10000));
    ASSERT_TRUE(answersTwice(world.socketPath()));
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(30000));
    EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();

    EXPECT_TRUE(QDir(startedIn).isEmpty())
        << QDir(startedIn).entryList(QDir::AllEntries | QDir::Hidden).join(u' ').toStdString();
    for (const QString& leftover : leftovers)
        EXPECT_FALSE(QFileInfo::exists(home + leftover)) << leftover.toStdString();
    const auto made = modesUnder(home);
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/.cache/Plenthorn/desktop-pictures")));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/.local/share/Plenthorn")));
    for (const auto& [path, mode] : made) {
        SCOPED_TRACE(path.toStdString());
        if (S_ISDIR(mode))
            EXPECT_EQ(mode & 07777, 0700u);
        else
            EXPECT_EQ(mode & 022, 0u);
    }
}

} // namespace
} // namespace plenthorn::testing
