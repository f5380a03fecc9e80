/*
 * Builds question records and reads their error counts back for tests. Record fills an AAskInfo
 * from its index with numbered defaults, and ErrorNums asks the bank fixture for BankTestlib's
 * ErrorNum of each question key.
 */
#include "Records.h"

#include "BankFixture.h"

AAskInfo Record(int index, const QString& type, const QString& right, double value,
                const std::optional<QString>& items) {
    AAskInfo record;
    record.ID = index;
    record.AskID = QStringLiteral("Q%1").arg(index + 1);
    record.AskTitle = QStringLiteral("题目%1").arg(index + 1);
    record.AskType = type;
    // Options come from items when given; otherwise they follow the type, so a true/false question
    // gets two options and any other type gets four.
    record.AskItem = items.value_or(type == QStringLiteral("判断") ? QStringLiteral("正确|错误") : QStringLiteral("甲|乙|丙|丁"));
    record.AskValue = value;
    record.RightAnswer = right;
    return record;
}

QList<qint64> ErrorNums(BankFixture& bank, const QStringList& ids) {
    QList<qint64> values;
    for (const QString& id : ids)
        values << bank.Scalar(QStringLiteral("select ErrorNum from BankTestlib where TitleID='%1'").arg(id)).toLongLong();
    return values;
}

QList<qint64> ErrorNums(BankFixture& bank, int count) {
    QStringList ids;
    // Keys run Q1..Q<count> to match Record's index + 1, so a count of 3 reads the records made
    // with indexes 0, 1 and 2.
    for (int i = 1; i <= count; ++i)
        ids << QStringLiteral("Q%1").arg(i);
    return ErrorNums(bank, ids);
}
