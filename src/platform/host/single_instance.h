#pragma once
// One running copy per user: the first launch listens on a local socket in the user's private runtime
// folder; a later launch asks it to reopen and ends. The folder and the socket must belong to the user
// and be closed to others; a socket left by a crashed copy is replaced. Launches that start together
// take turns under a lock file, so only one of them can become the running copy, which holds a lock of
// its own while it runs: a launch that finds no socket then waits for it rather than run beside it.
// The running copy serves a few connections at a time and listens again if its server closed. A
// request is served only while its sender still waits for the answer (a copy held still serves no
// stale ones). Main thread.
#include "platform/executor.h"
#include "platform/repeating_timer.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace plenthorn::host {

// The folder for the user's socket: $XDG_RUNTIME_DIR, else a folder of the user's own (mode 0700) in
// the user's cache folder. An empty path with `error` set when that folder is not private.
struct RuntimeFolder {
    QString path;
    QString error;
};
RuntimeFolder userRuntimeFolder();

// Empty when `path` is a folder that the user owns and nobody else can write to, else why not.
QString privateFolderProblem(const QString& path);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,    // this is the running copy: it listens and reports reopen requests
        handedOver, // a running copy took the reopen: end this launch
        failed,     // unsafe folder or socket, or a running copy that does not answer: see error()
    };

    // The request a later launch sends, and the running copy's answer; longer messages are refused.
    static constexpr qsizetype maxMessageSize = 64;
    // Connections the running copy serves at once; as many more may wait to be taken.
    static constexpr int maxOpenConnections = 8;

    // `timeout` bounds every wait: for the turn, for the running copy's answer, and for a caller's
    // request on the running side. Both sides read the executor's clock, which every process shares.
    SingleInstance(QString folder, QString name, Executor& executor, std::chrono::milliseconds timeout,
                   QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy or hands over to the one that runs. Blocks for at most about four
    // times the timeout.
    Role start();
    // Why start() failed, as a phrase ("others can write to /run/user/1000").
    QString error() const { return m_error; }
    QString socketPath() const;
    // The request of a launch that waits for the answer until `waitEnd`.
    static QByteArray reopenRequest(Instant waitEnd);

Q_SIGNALS:
    // A later launch asked the running copy to reopen.
    void reopenRequested();

private:
    Role claim();
    Role handOver(QLocalSocket& socket);
    std::optional<bool> takeRunningLock();
    bool listen();
    void listenAgainIfClosed();
    void accept();
    void readRequest(QLocalSocket* socket);
    Role fail(const QString& error);

    QString m_folder;
    QString m_name;
    Executor& m_executor;
    std::chrono::milliseconds m_timeout;
    QLocalServer* m_server = nullptr;
    int m_openConnections = 0;
    int m_runningLock = -1;
    RepeatingTimer m_listenCheck;
    QString m_error;
};

} // namespace plenthorn::host
