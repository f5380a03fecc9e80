#pragma once

#include <QByteArray>
#include <QString>

// A folder private to this run of the program (owner-only, made with an
// exclusive, unpredictable name) for files written only to be displayed.
// It is removed when the program ends.
namespace MediaFolder {

QString Path();  // empty when the folder cannot be created

// Writes bytes to a new file named baseName + extension inside the folder,
// never replacing or following an existing entry (a numbered name is taken
// instead). Returns the path, or an empty string on failure.
QString WriteNewFile(const QString& baseName, const QString& extension, const QByteArray& bytes);

}  // namespace MediaFolder
