/*
 * Installs a process-wide Qt message handler for the guard's lifetime. A fatal message becomes the
 * no-display line and an immediate exit. Every other message is copied into a list under a mutex.
 * The destructor restores the previous handler and replays the list to it in order.
 */
#include "entry/display_guard.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace plenthorn {

namespace {
constexpr qsizetype maxDisplayName = 100;

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

// Quotes the name, cutting one longer than 100 characters to its first 100 followed by an
// ellipsis.
QString shown(const QString& name) {
    return QLatin1Char('"') + (name.size() > maxDisplayName ? name.left(maxDisplayName) + u'…' : name) +
           QLatin1Char('"');
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QString line =
            noDisplayMessage(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"));
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1); // Qt would abort next; nothing of the program has started yet
    }
    const std::lock_guard lock(heldLock);
    // The category is copied because the context's pointer is not kept past the call; a missing
    // one becomes "default".
    held.push_back({type, QByteArray(context.category ? context.category : "default"), text});
}
} // namespace

DisplayGuard::DisplayGuard() {
    previousHandler = qInstallMessageHandler(holdMessage);
}

DisplayGuard::~DisplayGuard() {
    // Restored before the replay, so the replayed messages reach the old handler instead of being
    // held again.
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        // Taken out under the lock and replayed outside it.
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previousHandler(message.type, context, message.text);
    }
}

QString noDisplayMessage(const QString& x11Display, const QString& waylandDisplay) {
    if (x11Display.isEmpty() && waylandDisplay.isEmpty())
        return QCoreApplication::translate("DisplayGuard",
                                           "Plenthorn needs a graphical session, but none was found "
                                           "(neither DISPLAY nor WAYLAND_DISPLAY is set).");
    // With both variables set, the X11 name is the one shown.
    return QCoreApplication::translate("DisplayGuard",
                                       "Plenthorn needs a graphical session, but the display %1 could "
                                       "not be opened.")
        .arg(shown(x11Display.isEmpty() ? waylandDisplay : x11Display));
}

} // namespace plenthorn
