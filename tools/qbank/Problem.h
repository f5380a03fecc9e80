#pragma once

#include <QList>
#include <QString>

// One thing wrong with a bank or its source, printed as
// "where: column: text" so that an editor can jump to it.
struct Problem {
    QString where;   // "questions.csv:12", "bank.json", "BankTestlib rowid 5 (TitleID "Q5")"
    QString column;  // may be empty when the whole record or file is at fault
    QString text;

    QString ToString() const {
        return column.isEmpty() ? QStringLiteral("%1: %2").arg(where, text)
                                : QStringLiteral("%1: %2: %3").arg(where, column, text);
    }
};

using Problems = QList<Problem>;
