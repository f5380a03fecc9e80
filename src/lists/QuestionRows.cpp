/*
 * Wraps one prepared question query, so a load steps its rows and resolves the eight field
 * positions once per result rather than once per row.
 */
#include "QuestionRows.h"

#include "store/DbError.h"
#include "store/Tdm.h"

QuestionRows::QuestionRows(Tdm& module, const QString& sql, const SqlParams& params)
    : m_statement(module.PrepareQuery(sql, params)) {}

bool QuestionRows::Next() { return m_statement.Step(); }

int QuestionRows::FieldIndex(const char* name) const {
    const QString wanted = QString::fromLatin1(name);
    // A linear scan in column order, so a duplicated name resolves to its leftmost column.
    for (int c = 0, columns = m_statement.ColumnCount(); c < columns; ++c)
        if (m_statement.ColumnName(c).compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    throw DbError(QStringLiteral("字段不存在：%1").arg(wanted));
}

const QuestionRows::Columns& QuestionRows::Fields() {
    // A throw leaves m_columns empty, so the next call looks the fields up again.
    if (!m_columns) {
        m_columns = Columns{FieldIndex("TitleID"),    FieldIndex("Titles"),      FieldIndex("TitleItems"),
                            FieldIndex("QuestionTypes"), FieldIndex("TitleValue"), FieldIndex("TitleAnswer"),
                            FieldIndex("TitleAnalysis"), FieldIndex("FilesExt")};
    }
    return *m_columns;
}
