#pragma once

#include "store/SqlParams.h"
#include "store/SqlStatement.h"

#include <optional>

class Tdm;

// The rows of one question query, read straight off the statement: a load
// copies each row into its record while it steps, and no second copy of the
// result is ever held (see Tdm::PrepareQuery).
class QuestionRows {
public:
    QuestionRows(Tdm& module, const QString& sql, const SqlParams& params);  // throws DbError
    // Moves to the next row: false after the last one.
    bool Next();  // throws DbError
    const SqlStatement& Row() const { return m_statement; }

    // Where the fields a record is copied from lie in the row. Names are
    // matched without regard to case, the first of two equal names winning,
    // as the shared query finds them.
    struct Columns {
        int TitleID, Titles, TitleItems, QuestionTypes, TitleValue, TitleAnswer, TitleAnalysis, FilesExt;
    };
    // Looked up on the first call; throws DbError for a field the result lacks.
    const Columns& Fields();

private:
    int FieldIndex(const char* name) const;

    SqlStatement m_statement;
    std::optional<Columns> m_columns;
};
