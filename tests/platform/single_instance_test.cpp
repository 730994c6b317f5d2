// One copy per user, with real local sockets in a temporary runtime folder: taking over a stale socket,
// handing over to a running copy, refusing unsafe folders and sockets, bounding what is read, a
// running copy that holds still, and requests whose sender stopped waiting.
#include "platform/host/single_instance.h"
#include "support/virtual_executor.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace plenthorn;
using namespace plenthorn::host;
using namespace std::chrono_literals;

namespace {

using Role = SingleInstance::Role;
constexpr auto timeout = 200ms;
constexpr uid_t otherUser = 65534;

// Handles socket events until `done` holds; false when it still does not after a few seconds.
bool pumpUntil(const std::function<bool()>& done) {
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(5s);
    while (!done() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// A socket file at `path` with a listener that never accepts, or (listening false) none at all, as
// a crashed copy leaves it. Closes the descriptor when destroyed, leaving the file.
struct RawSocket {
    int fd = -1;
    explicit RawSocket(int connected) : fd(connected) {}
    RawSocket(const QString& path, bool listening) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::chmod(name.constData(), 0700);
        if (listening)
            EXPECT_EQ(::listen(fd, 4), 0);
        else
            close();
    }
    ~RawSocket() { close(); }
    void close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

struct SingleInstanceTest : ::testing::Test {
    QTemporaryDir folder;
    VirtualExecutor executor;

    std::unique_ptr<SingleInstance> instance() {
        return std::make_unique<SingleInstance>(folder.path(), QStringLiteral("plenthorn"), executor,
                                                timeout);
    }
    QString socketPath() const { return folder.path() + QStringLiteral("/plenthorn.socket"); }
    // The request of a launch that waits the usual time from now on.
    QByteArray request() const { return SingleInstance::reopenRequest(executor.now() + timeout); }

    // The running copy's reply to `message` from a plain client, or what the connection ended with.
    QByteArray send(const QByteArray& message) {
        QLocalSocket client;
        client.connectToServer(socketPath());
        EXPECT_TRUE(client.waitForConnected(1000));
        client.write(message);
        EXPECT_TRUE(pumpUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
        return client.readAll();
    }
};

TEST_F(SingleInstanceTest, TheFirstLaunchListensOnAPrivateSocketAndALaterOneHandsOverAndEnds) {
    auto running = instance();
    int reopened = 0;
    QObject::connect(running.get(), &SingleInstance::reopenRequested, [&] { ++reopened; });
    ASSERT_EQ(running->start(), Role::primary) << running->error().toStdString();
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);

    // The later launch blocks while it waits for the answer, so it runs beside the running copy's loop.
    // Standard threads: ThreadSanitizer sees them end (QThread::wait waits under locks it cannot see).
    std::atomic<int> role = -1;
    std::thread later([&] {
        VirtualExecutor own;
        SingleInstance second(folder.path(), QStringLiteral("plenthorn"), own, 5s);
        role = static_cast<int>(second.start());
        QCoreApplication::eventDispatcher()->wakeUp(); // the loop below
    });
    EXPECT_TRUE(pumpUntil([&] { return role != -1; }));
    later.join();
    EXPECT_EQ(role, static_cast<int>(Role::handedOver));
    EXPECT_EQ(reopened, 1);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedCopyIsReplaced) {
    RawSocket stale(socketPath(), false);
    auto running = instance();
    ASSERT_EQ(running->start(), Role::primary) << running->error().toStdString();
    EXPECT_EQ(send(request()), "ok\n");
}

TEST_F(SingleInstanceTest, ARunningCopyThatHoldsStillFailsTheLaterLaunchAndKeepsItsSocket) {
    RawSocket stuck(socketPath(), true);
    auto later = instance();
    EXPECT_EQ(later->start(), Role::failed);
    EXPECT_TRUE(later->error().contains(QStringLiteral("did not answer"))) << later->error().toStdString();
    EXPECT_TRUE(QFile::exists(socketPath()));
}

TEST_F(SingleInstanceTest, GarbageOversizedAndSilentCallersAreDroppedUnansweredAndTheCopyStillAnswers) {
    auto running = instance();
    int reopened = 0;
    QObject::connect(running.get(), &SingleInstance::reopenRequested, [&] { ++reopened; });
    ASSERT_EQ(running->start(), Role::primary);

    EXPECT_EQ(send("hello\n"), "");
    EXPECT_EQ(send(QByteArray(1 << 20, 'x')), "");
    EXPECT_EQ(send(QByteArray(SingleInstance::maxMessageSize, 'x') + request()), "");
    EXPECT_EQ(send("reopen\n"), "");
    EXPECT_EQ(send("reopen -5\n"), "");

    QLocalSocket silent; // the request without its line end, and nothing more
    const int timers = executor.pendingTimers();
    silent.connectToServer(socketPath());
    ASSERT_TRUE(silent.waitForConnected(1000));
    silent.write(request().chopped(1));
    ASSERT_TRUE(pumpUntil([&] { return executor.pendingTimers() > timers; })); // accepted
    executor.advance(timeout);
    EXPECT_TRUE(pumpUntil([&] { return silent.state() == QLocalSocket::UnconnectedState; }));

    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(send(request()), "ok\n");
    EXPECT_EQ(reopened, 1);
}

// A running copy held still (SIGSTOP) reads, once it goes on, requests whose senders gave up long ago.
TEST_F(SingleInstanceTest, ARequestIsServedOnlyWhileItsSenderStillWaits) {
    auto running = instance();
    int reopened = 0;
    QObject::connect(running.get(), &SingleInstance::reopenRequested, [&] { ++reopened; });
    ASSERT_EQ(running->start(), Role::primary);

    struct Case {
        std::chrono::nanoseconds heldFor;
        QByteArray reply;
        int reopened;
    };
    for (const Case& c : {Case{timeout, "ok\n", 1}, Case{timeout + 1ns, "", 1}, Case{1h, "", 1}}) {
        SCOPED_TRACE(c.heldFor.count());
        QLocalSocket client;
        client.connectToServer(socketPath());
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(request());
        ASSERT_TRUE(client.waitForBytesWritten(1000));
        executor.advance(c.heldFor); // the running copy reads nothing meanwhile
        EXPECT_TRUE(pumpUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
        EXPECT_EQ(client.readAll(), c.reply);
        EXPECT_EQ(reopened, c.reopened);
    }
}

// Launches that start together: never more than one running copy.
TEST_F(SingleInstanceTest, OfLaunchesStartedTogetherOnlyOneBecomesTheRunningCopy) {
    constexpr int count = 4;
    std::atomic<int> primaries = 0;
    std::latch ready(count), decided(count);
    std::vector<std::thread> launches;
    for (int i = 0; i < count; ++i)
        launches.emplace_back([&] {
            VirtualExecutor own;
            SingleInstance launch(folder.path(), QStringLiteral("plenthorn"), own, 50ms);
            ready.arrive_and_wait();
            primaries += launch.start() == Role::primary ? 1 : 0;
            decided.arrive_and_wait(); // the running copy stays until every launch has decided
        });
    for (auto& launch : launches)
        launch.join();
    EXPECT_EQ(primaries, 1);
}

int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// Handles events for `span` of real time.
void pumpFor(std::chrono::milliseconds span) {
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(span);
    while (limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A same-user client that opens connection after connection and says nothing does not make the
// running copy take them all (each a descriptor; with none left Qt would stop listening): it serves
// a few at a time, and answers again once they are gone.
TEST_F(SingleInstanceTest, ACopyServesAFewConnectionsAtATimeWhateverAClientOpens) {
    auto running = instance();
    ASSERT_EQ(running->start(), Role::primary);
    constexpr int opened = 40; // within the listen backlog, so each connects at once
    const int before = openDescriptors();
    std::vector<std::unique_ptr<RawSocket>> clients;
    for (int i = 0; i < opened; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socketPath());
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << i;
        clients.push_back(std::make_unique<RawSocket>(fd));
    }
    ASSERT_TRUE(
        pumpUntil([&] { return openDescriptors() - before - opened >= SingleInstance::maxOpenConnections; }));
    pumpFor(300ms);
    // Those it serves, those Qt holds for it, and the one Qt took past its limit.
    EXPECT_LE(openDescriptors() - before - opened, 2 * SingleInstance::maxOpenConnections + 2);

    clients.clear();
    EXPECT_EQ(send(request()), "ok\n");
}

// Qt closes a server that could not take a connection (with no descriptor left) and removes its
// socket. A launch meanwhile does not become a second running copy, and the copy listens again.
TEST_F(SingleInstanceTest, ACopyWhoseServerClosedListensAgainAndNoLaunchRunsBesideItMeanwhile) {
    auto running = instance();
    ASSERT_EQ(running->start(), Role::primary);
    auto* server = running->findChild<QLocalServer*>();
    ASSERT_NE(server, nullptr);
    server->close();
    ASSERT_FALSE(QFile::exists(socketPath()));

    auto later = instance();
    EXPECT_EQ(later->start(), Role::failed);
    EXPECT_TRUE(later->error().contains(QStringLiteral("did not answer"))) << later->error().toStdString();
    EXPECT_FALSE(QFile::exists(socketPath()));

    executor.advance(timeout);
    EXPECT_EQ(send(request()), "ok\n");
}

struct UnsafeCase {
    const char* name;
    std::function<void(const QString& folder, const QString& socket)> arrange;
    bool needsRoot;
};

class UnsafePlaces : public SingleInstanceTest, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(UnsafePlaces, AreRefusedAndLeftAsTheyAre) {
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    GetParam().arrange(folder.path(), socketPath());
    auto launch = instance();
    EXPECT_EQ(launch->start(), Role::failed);
    EXPECT_FALSE(launch->error().isEmpty());
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), ::geteuid(), ::getegid()), 0);
}

const UnsafeCase unsafeCases[] = {
    {"FolderOthersCanWrite",
     [](const QString& folder, const QString&) { ::chmod(QFile::encodeName(folder).constData(), 0777); },
     false},
    {"FolderOfAnotherUser",
     [](const QString& folder, const QString&) {
         ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), otherUser, otherUser), 0);
     },
     true},
    {"NotASocket",
     [](const QString&, const QString& socket) {
         QFile file(socket);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
     },
     false},
    {"SocketOthersCanWrite",
     [](const QString&, const QString& socket) {
         RawSocket left(socket, false);
         ::chmod(QFile::encodeName(socket).constData(), 0777);
     },
     false},
    {"SocketOfAnotherUser",
     [](const QString&, const QString& socket) {
         RawSocket left(socket, false);
         ASSERT_EQ(::lchown(QFile::encodeName(socket).constData(), otherUser, otherUser), 0);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(SingleInstance, UnsafePlaces, ::testing::ValuesIn(unsafeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Restores an environment variable at the end of a test.
struct EnvironmentValue {
    QByteArray name;
    QByteArray saved;
    bool wasSet;
    explicit EnvironmentValue(const char* n)
        : name(n), saved(qgetenv(n)), wasSet(qEnvironmentVariableIsSet(n)) {}
    ~EnvironmentValue() {
        if (wasSet)
            qputenv(name.constData(), saved);
        else
            qunsetenv(name.constData());
    }
};

// Without a session folder, a folder in the user's cache: one in the shared temporary folder is a
// name another user can take first.
TEST(UserRuntimeFolder, IsTheSessionsFolderWhenPrivateElseAFolderOfTheUsersOwnInTheirCache) {
    EnvironmentValue runtime("XDG_RUNTIME_DIR"), temporary("TMPDIR"), cache("XDG_CACHE_HOME");
    QTemporaryDir session, temp, home;

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session.path()));
    EXPECT_EQ(userRuntimeFolder().path, session.path());
    ::chmod(QFile::encodeName(session.path()).constData(), 0777);
    const RuntimeFolder open = userRuntimeFolder();
    EXPECT_TRUE(open.path.isEmpty());
    EXPECT_TRUE(open.error.contains(session.path())) << open.error.toStdString();

    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/cache")));
    // Taken first by someone else, as anyone can in the temporary folder.
    const QByteArray taken =
        QFile::encodeName(temp.path() + QStringLiteral("/plenthorn-%1").arg(::geteuid()));
    ASSERT_EQ(::mkdir(taken.constData(), 0777), 0);
    ::chmod(taken.constData(), 0777);
    const RuntimeFolder own = userRuntimeFolder();
    EXPECT_EQ(own.path, home.path() + QStringLiteral("/cache/Plenthorn/runtime")) << own.error.toStdString();
    for (const QString& folder : {home.path() + QStringLiteral("/cache"), own.path}) {
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
    EXPECT_EQ(userRuntimeFolder().path, own.path); // found again at the next launch
}

} // namespace
