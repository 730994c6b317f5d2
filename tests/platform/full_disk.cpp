/*
 * Provides two ways to make real writes fail in tests. FileSizeLimit lowers this process's
 * file-size limit while it lives and ignores SIGXFSZ, so oversized writes return an error instead
 * of ending the process. runOnTinyTmpfs forks a child that enters a private mount namespace,
 * mounts a tmpfs over the folder, runs the body and sends its report back through a pipe; exit
 * code 77 tells the parent the mount was impossible. fillDisk writes until the file system refuses
 * more.
 */
#include "platform/full_disk.h"

#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plenthorn::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // The soft limit may not exceed the hard one, so bytes is capped at it and the hard limit is
    // kept.
    const rlimit limit{std::min(bytes, m_saved.rlim_max), m_saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

namespace {

// Distinct from 0 and 1, which mean the report was sent or not sent.
constexpr int unavailable = 77;

bool writeProcFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    return written;
}

// Unprivileged through a user namespace where the host allows one, else as root.
bool enterPrivateMountNamespace() {
    const QByteArray uid = QByteArray::number(getuid()), gid = QByteArray::number(getgid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // Maps the caller's uid and gid to 0 inside the new user namespace; setgroups must be
        // denied before an unprivileged process may write gid_map.
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    } else if (unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Private, so that the mount never reaches the parent's namespace.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Ends with _exit, so the forked copy never returns into the parent's test code or runs its exit
// handlers.
[[noreturn]] void runChild(const QByteArray& folder, const char* size, const std::function<QString()>& body,
                           int reportFd) {
    const QByteArray options = QByteArray("size=") + size;
    if (!enterPrivateMountNamespace() ||
        mount("tmpfs", folder.constData(), "tmpfs", 0, options.constData()) != 0)
        _exit(unavailable);
    const QByteArray failure = body().toUtf8();
    const bool reported = ::write(reportFd, failure.constData(), failure.size()) == failure.size();
    _exit(reported ? 0 : 1);
}

} // namespace

ChildRun runOnTinyTmpfs(const QString& folder, const char* size, const std::function<QString()>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return {true, QStringLiteral("no pipe")};
    const QByteArray nativeFolder = QFile::encodeName(folder);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        runChild(nativeFolder, size, body, fds[1]);
    }
    ::close(fds[1]);
    QByteArray report;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return {true, QStringLiteral("the child did not end normally")};
    // 77 means no mount was possible, which the default ChildRun reports as unavailable.
    if (WEXITSTATUS(status) == unavailable)
        return {};
    if (WEXITSTATUS(status) != 0)
        return {true, QStringLiteral("the child could not report")};
    return {true, QString::fromUtf8(report)};
}

void fillDisk(const QString& path) {
    QFile filler(path);
    // Unbuffered, so each write reaches the file at once and the loop stops when write returns 0
    // or -1.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) {
    }
}

} // namespace plenthorn::test
