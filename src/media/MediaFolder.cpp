/*
 * Keeps one private folder per run in process-wide state and writes display files into it without
 * reusing any entry. Path creates the folder on first use, or when the last one is no longer
 * valid, and registers its removal at the end request. WriteNew goes through Path, so the folder
 * exists only once something is written. RemoveStale finds earlier runs' folders by the prefix and
 * process id in their names.
 */
#include "MediaFolder.h"

#include "common/ProcessPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace MediaFolder {

namespace {

constexpr char kPrefix[] = "qexam-media-";

// folder is null before the first Path and after StartOver, and it may hold an invalid folder
// after a failed creation.
struct Current {
    QString parent;  // empty: the system's temporary folder
    std::unique_ptr<QTemporaryDir> folder;
};

Current& State() {
    static Current current;
    return current;
}

// Reads the state when the end request arrives, so it removes whichever folder is current then.
void RemoveCurrent() {
    if (State().folder)
        State().folder->remove();
}

}  // namespace

QString Path() {
    Current& state = State();
    if (!state.folder || !state.folder->isValid()) {
        // The process id in the name lets a later run tell a leftover from
        // the folder of a program still running; mkdtemp adds the random
        // part and makes the folder with mode 0700.
        const QString parent = state.parent.isEmpty() ? QDir::tempPath() : state.parent;
        const QString name = QLatin1String(kPrefix) + QString::number(QCoreApplication::applicationPid()) +
                             QStringLiteral("-XXXXXX");
        // With process id 4242 and parent /tmp, the template is /tmp/qexam-media-4242-XXXXXX.
        state.folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(name));
        if (!state.folder->isValid())
            return {};
        ProcessPlatform::OnEndRequest(QCoreApplication::instance(), RemoveCurrent);
    }
    return state.folder->path();
}

Written WriteNew(const QString& fileName, const QByteArray& bytes) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return {{}, QStringLiteral("文件名无效")};
    const QString folder = Path();
    if (folder.isEmpty())
        return {{}, QStringLiteral("无法创建临时文件夹")};
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Splits at the last dot unless it leads. "a.b.jpg" gives "a.b" and ".jpg", so a retry is
    // "a.b-1.jpg"; ".hidden" has no extension and retries as ".hidden-1".
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            attempt == 0 ? fileName : QStringLiteral("%1-%2%3").arg(base).arg(attempt).arg(extension);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        // NewOnly is O_CREAT|O_EXCL: it fails on any existing entry, links included.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // A taken name moves on to the next number. isSymLink catches a dangling link, which
            // exists() reports as absent. Any other failure ends the write.
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                continue;
            return {{}, file.errorString()};
        }
        // A full disk can take the first bytes into Qt's buffer and refuse
        // them only at the flush, or at the close.
        bool whole = file.write(bytes) == bytes.size() && file.flush();
        QString error = whole ? QString() : file.errorString();
        file.close();
        // Close can fail after a good flush; its error is taken only when nothing failed earlier,
        // so the first error is the one reported.
        if (whole && file.error() != QFileDevice::NoError) {
            whole = false;
            error = file.errorString();
        }
        if (!whole) {
            file.remove();
            return {{}, error};
        }
        return {path, {}};
    }
    return {{}, QStringLiteral("文件名已全部占用")};
}

QString WriteNewFile(const QString& baseName, const QString& extension, const QByteArray& bytes) {
    return WriteNew(baseName + extension, bytes).path;
}

void RemoveStale(const QString& parent) {
    // The capture is the process id: "qexam-media-4242-aB3dEf" gives 4242.
    static const QRegularExpression ownName(QStringLiteral("^%1(\\d+)-[^/]+$").arg(QLatin1String(kPrefix)));
    const QString mine = State().folder ? State().folder->path() : QString();
    const QDir folder(parent);
    const QStringList names = folder.entryList({QLatin1String(kPrefix) + QLatin1Char('*')},
                                               QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = ownName.match(name);
        const QString path = folder.filePath(name);
        if (!match.hasMatch() || path == mine)
            continue;
        // A folder is removed only when it belongs to this user and its process no longer runs.
        if (!ProcessPlatform::IsOwnFolder(path) || !ProcessPlatform::ProcessIsGone(match.captured(1).toLongLong()))
            continue;
        // Links inside are removed, never followed.
        QDir(path).removeRecursively();
    }
}

void RemoveStale() { RemoveStale(QDir::tempPath()); }

void StartOver(const QString& parent) {
    State().folder.reset();
    State().parent = parent;
}

}  // namespace MediaFolder
