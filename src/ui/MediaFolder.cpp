/*
 * Writes display files into one folder that the first call to Path makes and keeps for the rest of
 * the run, each under a name no entry has yet, numbered when the plain name is taken.
 */
#include "MediaFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace MediaFolder {

QString Path() {
    // mkdtemp makes the folder with mode 0700 under a random name.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        // The lambda runs once; a folder that could not be made stays invalid, and every later
        // call returns empty.
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qexam-media-XXXXXX"));
        return dir;
    }();
    return folder->isValid() ? folder->path() : QString();
}

QString WriteNewFile(const QString& baseName, const QString& extension, const QByteArray& bytes) {
    const QString folder = Path();
    if (folder.isEmpty())
        return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "rules" and ".htm", attempt 0 tries "rules.htm", then "rules-1.htm" up to
        // "rules-99.htm"; after 100 taken names the write fails.
        const QString name = attempt == 0 ? baseName + extension
                                          : QStringLiteral("%1-%2%3").arg(baseName).arg(attempt).arg(extension);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        // NewOnly is O_CREAT|O_EXCL: it fails on any existing entry, links included.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only a name already in use moves on to the next number; any other failure to open
            // ends the write.
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                continue;
            return {};
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            // A short write or failed flush deletes the partial file rather than leaving a cut-off
            // copy.
            file.remove();
            return {};
        }
        return path;
    }
    return {};
}

}  // namespace MediaFolder
