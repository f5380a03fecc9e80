#pragma once

#include "store/SqlDatabase.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTemporaryFile>
#include <QVariantList>
#include <array>
#include <optional>

// Writes a new encrypted bank one row at a time. The bank is made under a
// temporary name beside the target and renamed over it only when complete,
// so the target is either the old file or the whole new bank, never a part;
// a writer destroyed before Commit() leaves nothing behind.
class BankWriter {
public:
    static constexpr int QuestionColumns = 15;
    using QuestionFields = std::array<QByteArrayView, QuestionColumns>;

    // A TitleID stored again: the rowids of this row and of the first one.
    struct Repeat {
        qint64 rowid = 0;
        qint64 firstRowid = 0;
        QString titleId;
    };

    explicit BankWriter(const QString& target);  // throws DbError, ToolError
    ~BankWriter();
    BankWriter(const BankWriter&) = delete;
    BankWriter& operator=(const BankWriter&) = delete;

    // Rows of one of the small tables, in its column order.
    void AddRows(const QString& table, const QList<QVariantList>& rows);  // throws DbError
    // One question: the question table's columns as UTF-8, ErrorNum apart as
    // a number, and its media. Returns its rowid.
    qint64 AddQuestion(const QuestionFields& fields, qint64 errorNum, const std::optional<QByteArray>& media);  // throws DbError
    // After the last question: builds the indexes and lists the TitleIDs used
    // more than once, in the order of the rows that repeat them.
    QList<Repeat> FinishQuestions();  // throws DbError
    void Commit();                    // throws DbError, ToolError

private:
    QString m_target;
    QTemporaryFile m_temporary;
    SqlDatabase m_db;
    std::optional<SqlStatement> m_question;
    std::optional<SqlStatement> m_picture;
};
