#pragma once

#include <QByteArray>
#include <QString>

// A folder private to this run of the program (owner-only, made with an
// exclusive, unpredictable name) for the files written only to be displayed:
// movies and documents. It is removed when the program ends, also when it is
// asked to end by a signal; folders that earlier runs left behind (a crash, a
// kill) are removed by RemoveStale at the next start.
namespace MediaFolder {

QString Path();  // empty when the folder cannot be created

struct Written {
    QString path;   // empty on failure
    QString error;  // why, on failure
};

// Writes bytes to a new file of that plain name inside the folder, never
// replacing or following an existing entry (a numbered name, "name-1.ext",
// is taken instead). Every write, the flush and the close are checked; a file
// that could not be written whole is removed again.
Written WriteNew(const QString& fileName, const QByteArray& bytes);

// The same for baseName + extension, for callers that only need the path.
QString WriteNewFile(const QString& baseName, const QString& extension, const QByteArray& bytes);

// Removes the media folders in parent that runs of this user left behind
// and whose process is gone. Folders of running processes, of other users
// and links are left alone.
void RemoveStale(const QString& parent);
void RemoveStale();  // in the system's temporary folder

// Drops the current folder (with its files) and makes the next one in
// parent; for tests that need the folder on a file system of their own.
void StartOver(const QString& parent);

}  // namespace MediaFolder
