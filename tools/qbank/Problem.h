#pragma once

#include <QList>
#include <QString>

// One thing wrong with a bank or its source, printed as
// "where: column: text" so that an editor can jump to it. A warning is
// printed the same way after "warning: " and does not stop a build.
struct Problem {
    QString where;   // "questions.csv:12", "bank.json", "BankTestlib rowid 5 (TitleID "Q5")"
    QString column;  // may be empty when the whole record or file is at fault
    QString text;
    bool warning = false;

    QString ToString() const {
        const QString place = column.isEmpty() ? where : QStringLiteral("%1: %2").arg(where, column);
        return (warning ? QStringLiteral("warning: ") : QString()) + QStringLiteral("%1: %2").arg(place, text);
    }
};

using Problems = QList<Problem>;
