#pragma once
// Real write failures for tests, without mocks: a file-size limit on this process, and a tiny
// tmpfs that only a child process sees.
#include <QString>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace plenthorn::test {

// While it lives, no write of this process reaches past `bytes` into a file; such writes fail with
// EFBIG (SIGXFSZ is ignored). Check nothing that logs to a file before it is gone.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

struct ChildRun {
    bool available = false; // false when this machine allows no such mount
    QString failure;        // what `body` reported; empty when it found nothing wrong
};

// Runs `body` in a child process in a mount namespace of its own, with a tmpfs of `size` (e.g.
// "64k") mounted over `folder`; the mount ends with the child.
ChildRun runOnTinyTmpfs(const QString& folder, const char* size, const std::function<QString()>& body);

// Writes into `path` until the disk is full.
void fillDisk(const QString& path);

} // namespace plenthorn::test
