// What any local client may send to the running copy's socket: the running copy reads it without
// undefined behaviour, answers only a reopen request, reports at most one reopen for it, and never
// keeps the connection past its time limit.
#include "platform/host/single_instance.h"
#include "support/virtual_executor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace plenthorn;
using namespace std::chrono_literals;

namespace {

constexpr auto timeout = 200ms;

struct Running {
    QTemporaryDir folder;
    VirtualExecutor executor;
    std::unique_ptr<host::SingleInstance> copy;
    int reopened = 0;

    Running() {
        copy = std::make_unique<host::SingleInstance>(folder.path(), QStringLiteral("plenthorn"), executor,
                                                      timeout);
        if (copy->start() != host::SingleInstance::Role::primary)
            std::abort();
        QObject::connect(copy.get(), &host::SingleInstance::reopenRequested, [this] { ++reopened; });
    }
};

Running& running() {
    static Running r;
    return r;
}

// Handles socket events until the client is disconnected, the running copy's clock passing its time
// limit after the first rounds; false when that takes seconds.
bool pumpUntilClosed(Running& r, QLocalSocket& client) {
    QElapsedTimer waited;
    waited.start();
    for (int round = 0; client.state() != QLocalSocket::UnconnectedState; ++round) {
        if (waited.elapsed() > 5000)
            return false;
        if (round >= 4)
            r.executor.advance(timeout + 1ms);
        QCoreApplication::processEvents();
        client.waitForDisconnected(1);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    running();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Running& r = running();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int before = r.reopened;
    QLocalSocket client;
    client.connectToServer(r.copy->socketPath());
    if (!client.waitForConnected(1000))
        std::abort();
    client.write(bytes);
    client.flush();
    if (!pumpUntilClosed(r, client))
        std::abort();
    // processEvents() leaves deferred deletions to the event loop, which this harness never returns
    // to; the running copy counts a connection as open until its socket is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray answer = client.readAll();
    const int reports = r.reopened - before;
    if (reports > 1 || (answer == "ok\n") != (reports == 1) || (!answer.isEmpty() && answer != "ok\n"))
        std::abort();
    if (reports == 1 && !bytes.startsWith("reopen "))
        std::abort();
    return 0;
}
