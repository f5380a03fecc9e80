#include "ProcessPlatform.h"

#include <QFile>
#include <QObject>

#if defined(Q_OS_UNIX)
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ProcessPlatform {

#if defined(Q_OS_UNIX)

bool IsOwnFolder(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISDIR(entry.st_mode) &&
           entry.st_uid == ::geteuid();
}

bool ProcessIsGone(qint64 pid) {
    if (pid <= 0)
        return false;
    // EPERM means it runs under another user: still there.
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

namespace {

// The handler may only do what is async-signal-safe: it hands the signal's
// number to the event loop through a socket and leaves the work to it.
int g_signalSocket[2] = {-1, -1};
volatile sig_atomic_t g_pending = 0;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void EndNow(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

extern "C" void HandleEndRequest(int signal) {
    // The event loop did not get to the first one (busy, or gone): the user
    // asks again, and a process that will not end is worse than a leftover.
    if (g_pending) {
        EndNow(signal);
        return;
    }
    g_pending = 1;
    const int savedErrno = errno;
    const char number = char(signal);
    if (::write(g_signalSocket[0], &number, 1) != 1)
        EndNow(signal);
    errno = savedErrno;
}

}  // namespace

bool OnEndRequest(QObject* context, std::function<void()> cleanup) {
    static bool installed = false;
    if (installed || !context)
        return installed;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSocket) != 0)
        return false;
    auto* notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [cleanup = std::move(cleanup)] {
        char number = 0;
        if (::read(g_signalSocket[1], &number, 1) != 1)
            return;
        cleanup();
        EndNow(int(number));
    });
    struct sigaction action {};
    action.sa_handler = HandleEndRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        struct sigaction previous {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
    installed = true;
    return true;
}

bool IsSuperUser() { return ::geteuid() == 0; }

#else

bool IsOwnFolder(const QString&) { return false; }

bool ProcessIsGone(qint64) { return false; }

bool OnEndRequest(QObject*, std::function<void()>) { return false; }

bool IsSuperUser() { return false; }

#endif

}  // namespace ProcessPlatform
