#include "platform/host/single_instance.h"

#include "platform/host/own_files.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plenthorn::host {

namespace {
constexpr char requestWord[] = "reopen ";
constexpr char answer[] = "ok\n";

QString translated(const char* text) {
    return QCoreApplication::translate("SingleInstance", text);
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Empty when nothing is at `path` or it is the user's own socket that only the user can write to.
QString socketFileProblem(const QString& path) {
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QString() : translated("%1 cannot be read: %2").arg(path, systemError());
    if (!S_ISSOCK(info.st_mode))
        return translated("%1 is not a socket").arg(path);
    if (info.st_uid != ::geteuid())
        return translated("%1 belongs to another user").arg(path);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return translated("others can write to %1").arg(path);
    return {};
}

// The request or answer line, if the bytes waiting on `socket` hold it; refuses anything longer.
std::optional<QByteArray> lineOf(QLocalSocket& socket) {
    if (!socket.canReadLine())
        return std::nullopt;
    return socket.readLine(SingleInstance::maxMessageSize + 1);
}

int waitLeft(const QDeadlineTimer& deadline) {
    return static_cast<int>(deadline.remainingTime());
}

// When the sender of `line` stops waiting, or nothing when the line is not a request.
std::optional<Instant> waitEndOf(const QByteArray& line) {
    if (!line.startsWith(requestWord) || !line.endsWith('\n'))
        return std::nullopt;
    const QByteArray number = line.sliced(qsizetype(sizeof requestWord) - 1).chopped(1);
    bool ok = false;
    const qlonglong nanoseconds = number.toLongLong(&ok);
    if (!ok || number.isEmpty() || !std::isdigit(static_cast<unsigned char>(number.front())))
        return std::nullopt;
    return Instant(Duration(nanoseconds));
}

void drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}
} // namespace

QString privateFolderProblem(const QString& path) {
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return translated("%1 cannot be read: %2").arg(path, systemError());
    if (!S_ISDIR(info.st_mode))
        return translated("%1 is not a folder").arg(path);
    if (info.st_uid != ::geteuid())
        return translated("%1 belongs to another user").arg(path);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return translated("others can write to %1").arg(path);
    return {};
}

RuntimeFolder userRuntimeFolder() {
    QString path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(path)) {
        // Under the user's own cache folder: a name in the shared temporary folder is one that any
        // other user could take first.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            return {{}, translated("no folder of the user's own is known")};
        path = cache + QStringLiteral("/Plenthorn/runtime");
        if (const std::optional<QString> failure = makePrivateFolders(path))
            return {{}, translated("%1 cannot be made: %2").arg(path, *failure)};
    }
    if (QString problem = privateFolderProblem(path); !problem.isEmpty())
        return {{}, problem};
    return {path, {}};
}

SingleInstance::SingleInstance(QString folder, QString name, Executor& executor,
                               std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_name(std::move(name)), m_executor(executor),
      m_timeout(timeout) {}

SingleInstance::~SingleInstance() {
    if (m_runningLock >= 0)
        ::close(m_runningLock);
}

QString SingleInstance::socketPath() const {
    return m_folder + u'/' + m_name + QStringLiteral(".socket");
}

SingleInstance::Role SingleInstance::start() {
    if (const QString problem = privateFolderProblem(m_folder); !problem.isEmpty())
        return fail(problem);
    // Launches that start together take turns, so that only one of them can find no running copy.
    QLockFile turn(m_folder + u'/' + m_name + QStringLiteral(".lock"));
    if (!turn.tryLock(2 * m_timeout))
        return fail(turn.error() == QLockFile::LockFailedError
                        ? tr("another launch is still starting and did not finish in time")
                        : tr("%1 cannot be locked").arg(turn.fileName()));
    return claim();
}

SingleInstance::Role SingleInstance::claim() {
    const QString path = socketPath();
    const QDeadlineTimer deadline(m_timeout);
    for (;;) {
        if (const QString problem = socketFileProblem(path); !problem.isEmpty())
            return fail(problem);
        if (QFile::exists(path)) {
            QLocalSocket socket;
            socket.setReadBufferSize(maxMessageSize + 1);
            socket.connectToServer(path);
            if (socket.waitForConnected(std::max(waitLeft(deadline), 1)))
                return handOver(socket);
            if (socket.error() != QLocalSocket::ConnectionRefusedError &&
                socket.error() != QLocalSocket::ServerNotFoundError)
                return fail(tr("%1 cannot be reached: %2").arg(path, socket.errorString()));
        }
        const std::optional<bool> taken = takeRunningLock();
        if (!taken)
            return Role::failed;
        if (*taken)
            break;
        // The running copy holds the lock but does not listen just now: it listens again shortly.
        if (deadline.hasExpired())
            return fail(tr("a running copy did not answer within %1 s")
                            .arg(std::chrono::duration<double>(m_timeout).count()));
        QThread::msleep(20);
    }
    // Nobody runs: a copy that crashed left the socket behind.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return fail(tr("%1 cannot be replaced: %2").arg(path, systemError()));
    return listen() ? Role::primary : Role::failed;
}

// Held by the running copy for as long as it runs (the system lets go of it when the process ends,
// however it ends): true when this launch took it, false when a running copy holds it.
std::optional<bool> SingleInstance::takeRunningLock() {
    const QString path = m_folder + u'/' + m_name + QStringLiteral(".running");
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        fail(tr("%1 cannot be opened: %2").arg(path, systemError()));
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_runningLock = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return false;
    errno = error;
    fail(tr("%1 cannot be locked: %2").arg(path, systemError()));
    return std::nullopt;
}

QByteArray SingleInstance::reopenRequest(Instant waitEnd) {
    return requestWord + QByteArray::number(qlonglong(waitEnd.time_since_epoch().count())) + '\n';
}

SingleInstance::Role SingleInstance::handOver(QLocalSocket& socket) {
    socket.write(reopenRequest(m_executor.now() + m_timeout));
    const QDeadlineTimer deadline(m_timeout);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(waitLeft(deadline)))
        ;
    while (!socket.canReadLine() && socket.bytesAvailable() <= maxMessageSize &&
           socket.waitForReadyRead(waitLeft(deadline)))
        ;
    if (lineOf(socket) == QByteArray(answer))
        return Role::handedOver;
    return fail(tr("a running copy did not answer within %1 s")
                    .arg(std::chrono::duration<double>(m_timeout).count()));
}

bool SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Qt takes no more connections while this many wait to be taken, and this copy takes no more
    // while it serves maxOpenConnections: a client that opens ever more cannot use up the
    // descriptors (Qt would then stop listening).
    m_server->setMaxPendingConnections(maxOpenConnections);
    if (!m_server->listen(socketPath())) {
        fail(tr("%1 cannot be opened: %2").arg(socketPath(), m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    m_listenCheck =
        RepeatingTimer(m_executor, m_timeout / 2, m_timeout / 4, [this] { listenAgainIfClosed(); });
    return true;
}

// Qt closes the server (and removes its socket) when taking a connection fails, e.g. when the
// process has no descriptor left; the lock keeps later launches from running meanwhile.
void SingleInstance::listenAgainIfClosed() {
    if (m_server->isListening())
        return;
    const QString path = socketPath();
    if (socketFileProblem(path).isEmpty())
        ::unlink(QFile::encodeName(path).constData());
    m_server->listen(path);
}

void SingleInstance::accept() {
    while (m_openConnections < maxOpenConnections) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            return;
        ++m_openConnections;
        connect(socket, &QObject::destroyed, this, [this] {
            --m_openConnections;
            QMetaObject::invokeMethod(this, &SingleInstance::accept, Qt::QueuedConnection);
        });
        socket->setReadBufferSize(maxMessageSize + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A caller that never finishes its request does not keep its connection.
        m_executor.scheduleAfter(m_timeout, [socket = QPointer<QLocalSocket>(socket)] {
            if (socket)
                drop(socket);
        });
        readRequest(socket);
        // A caller that left while its connection waited to be taken: its end came before any
        // handler was connected.
        if (socket->state() == QLocalSocket::UnconnectedState)
            socket->deleteLater();
    }
}

// One short line is the whole request; anything else ends the connection unanswered, and so does a
// request whose sender gave up before it was read (this copy was held still meanwhile).
void SingleInstance::readRequest(QLocalSocket* socket) {
    const std::optional<QByteArray> line = lineOf(*socket);
    if (!line) {
        if (socket->bytesAvailable() > maxMessageSize)
            drop(socket);
        return;
    }
    const std::optional<Instant> waitEnd = waitEndOf(*line);
    if (!waitEnd || m_executor.now() > *waitEnd) {
        drop(socket);
        return;
    }
    socket->write(answer);
    socket->disconnectFromServer();
    Q_EMIT reopenRequested();
}

SingleInstance::Role SingleInstance::fail(const QString& error) {
    m_error = error;
    return Role::failed;
}

} // namespace plenthorn::host
