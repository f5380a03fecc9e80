/*
 * Holds the bank's table layout as one static list, built on first use, and turns it into SQL.
 * TableNamed finds a table by its name. Create issues one create table statement per table in list
 * order and then, if asked, adds the two key indexes.
 */
#include "BankSchema.h"

#include "DbError.h"
#include "SqlDatabase.h"

namespace BankSchema {

const QList<Table>& Tables() {
    // The columns and types of a table are parallel lists that must stay the same length, because
    // Create pairs them by position.
    static const QList<Table> tables = {
        {QStringLiteral("BankTestlib"),
         {"TitleID", "Titles", "TitleItems", "QuestionTypes", "TitleValue", "TitleAnswer", "TitleAnalysis",
          "FilesExt", "IsFiles", "TopicTypes", "ExamName", "Sections", "Subjects", "ErrorNum", "ErrorTitle"},
         {"text", "text", "text", "text", "text", "text", "text", "text", "text", "text", "text", "text", "text",
          "integer", "text"}},
        {QStringLiteral("BankTestPic"), {"TitleID", "TitlePic"}, {"text", "blob"}},
        {QStringLiteral("TitleTypeValue"),
         {"SoftTitle", "RadioNum", "JudgeNum", "MultiSelectNum", "RadioValue", "JudgeValue", "MultiSelectValue",
          "TheProblem", "ExamTime", "ExamMemo"},
         {"text", "text", "text", "text", "text", "text", "text", "text", "integer", "text"}},
        {QStringLiteral("ImageInfo"),
         {"BackPic1", "BackPic2", "ExamFZ", "FZFile", "SoftHelp", "HelpFile"},
         {"blob", "blob", "text", "blob", "text", "blob"}},
        {QStringLiteral("LXInfo"), {"Phone", "EMail", "QQ"}, {"text", "text", "text"}},
        {QStringLiteral("VerInfo"), {"Name", "Ver"}, {"text", "integer"}},
        {QStringLiteral("dfInfo"),
         {"MinDF", "MaxDF", "Titles", "Msg", "LenMsg"},
         {"integer", "integer", "text", "text", "text"}},
    };
    return tables;
}

const Table& TableNamed(const QString& name) {
    for (const Table& table : Tables())
        if (table.name == name)
            return table;
    // Names are compared case-sensitively, so a name spelt in another case throws like an unknown
    // one.
    throw DbError(QStringLiteral("未知的表：%1").arg(name));
}

void Create(SqlDatabase& db, bool withIndexes) {
    for (const Table& table : Tables()) {
        QStringList columns;
        for (int i = 0; i < table.columns.size(); ++i)
            columns << table.columns[i] + QLatin1Char(' ') + table.types[i];
        // The statement has no "if not exists", so a table that already exists makes Create fail;
        // it is only for an empty bank.
        db.Exec(QStringLiteral("create table %1 (%2)").arg(table.name, columns.join(QStringLiteral(", "))));
    }
    if (withIndexes)
        CreateIndexes(db);
}

void CreateIndexes(SqlDatabase& db) {
    // "if not exists" lets CreateIndexes run again on a bank that already has the indexes.
    db.Exec(QStringLiteral("create index if not exists BankTestlib_TitleID on BankTestlib (TitleID)"));
    db.Exec(QStringLiteral("create index if not exists BankTestPic_TitleID on BankTestPic (TitleID)"));
}

}  // namespace BankSchema
