#pragma once

#include <QString>
#include <QStringList>

// The names and layout of a bank's source folder, shared by the code that
// reads one and the code that writes one.
namespace SourceFormat {

inline const QString QuestionsFile = QStringLiteral("questions.csv");
inline const QString SettingsFile = QStringLiteral("bank.json");
inline const QString MediaFolder = QStringLiteral("media");
inline const QString MediaFileColumn = QStringLiteral("MediaFile");

// The question table's columns, then the picture's file name.
QStringList CsvColumns();
// The tables kept in bank.json, in the order they are written.
QStringList SettingsTables();
// Tables of many rows are arrays in bank.json; the others one object each.
bool IsListTable(const QString& table);

}  // namespace SourceFormat
