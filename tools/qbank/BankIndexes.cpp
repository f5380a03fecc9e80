#include "BankIndexes.h"

#include "store/BankSchema.h"
#include "store/SqlDatabase.h"

#include <QList>

namespace BankIndexes {

namespace {

struct FilterIndex {
    QString name;
    QString columns;
    int columnCount;
};

// Each serves the loader conditions named beside it; none is ever used for
// a loader that constrains only part of its columns (see the header). The
// question type alone gets none: a third of the bank is read faster in one
// pass than through an index, and with one the planner could take it over
// the chapter's, which finds far fewer rows.
const QList<FilterIndex>& FilterIndexes() {
    static const QList<FilterIndex> indexes{
        // bank practice: ExamName=? and QuestionTypes =?
        {QStringLiteral("BankTestlib_ExamName"), QStringLiteral("ExamName, QuestionTypes"), 2},
        // category practice and review of one chapter: Sections=?
        {QStringLiteral("BankTestlib_Sections"), QStringLiteral("Sections"), 1},
        // picture questions: IsFiles=?
        {QStringLiteral("BankTestlib_IsFiles"), QStringLiteral("IsFiles"), 1},
        // review: ErrorNum=:1 (never ErrorNum>:1, which would sort by the count)
        {QStringLiteral("BankTestlib_ErrorNum"), QStringLiteral("ErrorNum"), 1},
    };
    return indexes;
}

}  // namespace

const QStringList& FilterIndexNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const FilterIndex& index : FilterIndexes())
            list << index.name;
        return list;
    }();
    return names;
}

void Create(SqlDatabase& db) {
    BankSchema::CreateIndexes(db);
    for (const FilterIndex& index : FilterIndexes())
        db.Exec(QStringLiteral("create index if not exists %1 on BankTestlib (%2)").arg(index.name, index.columns));

    // Analysing an empty schema table costs nothing and makes sqlite_stat1.
    db.Exec(QStringLiteral("analyze sqlite_master"));
    SqlStatement remove = db.Prepare(QStringLiteral("delete from sqlite_stat1 where idx = ?"));
    SqlStatement insert = db.Prepare(QStringLiteral("insert into sqlite_stat1 (tbl, idx, stat) values ('BankTestlib', ?, ?)"));
    for (const FilterIndex& index : FilterIndexes()) {
        remove.Reset();
        remove.Bind({index.name});
        remove.Step();
        // No measured statistics: the planner's own estimates for an index
        // that was never analysed (a table of 2^20 rows, about ten rows per
        // key, a few less per further column), and the one word that matters.
        QString stat = QStringLiteral("1048576 10");
        if (index.columnCount == 2)
            stat += QStringLiteral(" 9");
        insert.Reset();
        insert.Bind({index.name, stat + QStringLiteral(" unordered")});
        insert.Step();
    }
}

}  // namespace BankIndexes
