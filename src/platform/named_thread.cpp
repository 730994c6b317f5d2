#include "platform/named_thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace plenthorn {

namespace {
thread_local QString t_name;
thread_local ThreadPriority t_priority = ThreadPriority::utility;

// What each class adds to the nice value of the thread that starts it.
int niceStep(ThreadPriority priority) {
    switch (priority) {
    case ThreadPriority::userInteractive:
        return -10;
    case ThreadPriority::userInitiated:
        return -5;
    case ThreadPriority::utility:
        return 5;
    case ThreadPriority::background:
        return 10;
    }
    return 0;
}

// Linux gives each thread its own nice value. Raising one needs CAP_SYS_NICE or RLIMIT_NICE; without
// them the thread keeps the nice value it started with.
void applyPriority(ThreadPriority priority) {
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, self);
    if (current == -1 && errno != 0)
        return;
    setpriority(PRIO_PROCESS, self, std::clamp(current + niceStep(priority), -20, 19));
}
} // namespace

NamedThread::~NamedThread() {
    join();
}

bool NamedThread::start(QString name, ThreadPriority priority, std::function<void()> body) {
    join();
    try {
        m_thread = std::thread([name = std::move(name), priority, body = std::move(body)] {
            t_name = name;
            t_priority = priority;
            pthread_setname_np(pthread_self(), name.left(15).toUtf8().constData());
            applyPriority(priority);
            body();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void NamedThread::join() {
    if (m_thread.joinable())
        m_thread.join();
}

QString NamedThread::currentName() {
    return t_name;
}
ThreadPriority NamedThread::currentPriority() {
    return t_priority;
}

} // namespace plenthorn
