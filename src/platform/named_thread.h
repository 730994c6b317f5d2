#pragma once
// A thread with a full name and a priority class. Linux keeps only 15 characters of an OS thread
// name, so the full name is kept here and read back with currentName(). The class moves the thread's
// nice value (lower classes always; higher ones only where the process may raise priorities).
#include <QString>

#include <functional>
#include <thread>

namespace plenthorn {

enum class ThreadPriority { userInteractive, userInitiated, utility, background };

class NamedThread {
public:
    NamedThread() = default;
    NamedThread(const NamedThread&) = delete;
    NamedThread& operator=(const NamedThread&) = delete;
    ~NamedThread(); // joins

    // False when the system could not start a thread; nothing runs then.
    bool start(QString name, ThreadPriority priority, std::function<void()> body);
    void join();
    bool isRunning() const { return m_thread.joinable(); }

    // The full name and priority of the calling thread (empty and utility for threads not made here).
    static QString currentName();
    static ThreadPriority currentPriority();

private:
    std::thread m_thread;
};

} // namespace plenthorn
