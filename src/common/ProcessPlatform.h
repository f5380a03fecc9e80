#pragma once

#include <QString>

#include <functional>

class QObject;

// The process-level calls the program needs: who owns a folder, whether a
// process still runs, a last word before the process is asked to end, and
// whether it runs with the system's highest rights. Everything platform-specific stays in this one file; where the
// platform offers nothing, the answers err on the side of keeping files.
namespace ProcessPlatform {

// True when the entry at path is a real folder (not a link to one) owned by
// the user this process runs as.
bool IsOwnFolder(const QString& path);

// True only when the process is known to be gone; unknown counts as running.
bool ProcessIsGone(qint64 pid);

// Runs cleanup on context's thread when the process is asked to end
// (SIGTERM, SIGINT, SIGHUP), then lets the request end the process as it
// would have without us. A second request while the first waits ends the
// process at once. Installed once; later calls are ignored. False when the
// platform has no such requests or the handlers could not be installed.
bool OnEndRequest(QObject* context, std::function<void()> cleanup);

// True when the process runs as the superuser (root), where the web
// engine's sandbox refuses to start.
bool IsSuperUser();

}  // namespace ProcessPlatform
