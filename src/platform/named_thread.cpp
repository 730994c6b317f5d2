#include "platform/named_thread.h"

#include <pthread.h>

#include <system_error>

namespace plenthorn {

namespace {
thread_local QString t_name;
thread_local ThreadPriority t_priority = ThreadPriority::utility;
} // namespace

NamedThread::~NamedThread() {
    join();
}

bool NamedThread::start(QString name, ThreadPriority priority, std::function<void()> body) {
    join();
    try {
        m_thread = std::thread([name, priority, body = std::move(body)] {
            t_name = name;
            t_priority = priority;
            pthread_setname_np(pthread_self(), name.left(15).toUtf8().constData());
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
