/*
 * Reads the mock-exam settings and builds an exam paper from the bank. ReadExamComposition checks
 * the counts and turns the exam length into seconds. BuildExamPaper then runs one query per
 * question type, each with an order suffix from orderClause. By default that is RandomOrderClause,
 * which draws from ExamOrderSuffixes. The list is cleared first and finished after the three
 * queries.
 */
#include "ExamPaper.h"

#include "QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QRandomGenerator>
#include <algorithm>
#include <limits>

namespace {

int WholeNumber(const Dataset& table, const char* field) {
    // Surrounding spaces are accepted; anything else that is not a base-10 int, an empty field
    // included, throws with the field name and its text.
    const QString text = table.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw DbError(QStringLiteral("考试设置“%1”不是整数：%2").arg(QString::fromLatin1(field), text));
    return value;
}

}  // namespace

TQuesNumInfo ReadExamComposition(Tdm& module) {
    // The fields are read from the row the table is positioned on after opening.
    module.OpenTable(QStringLiteral("TitleTypeValue"));
    const Dataset& table = module.Tab;
    TQuesNumInfo info;
    info.RadioNum = WholeNumber(table, "RadioNum");
    info.JudgeNum = WholeNumber(table, "JudgeNum");
    info.MultiSelectNum = WholeNumber(table, "MultiSelectNum");
    info.RadioValue = table.FieldByName(QStringLiteral("RadioValue")).AsString();
    info.JudgeValue = table.FieldByName(QStringLiteral("JudgeValue")).AsString();
    info.MultiSelectValue = table.FieldByName(QStringLiteral("MultiSelectValue")).AsString();
    // Nothing reads TheProblem, so a value that is not a number must not
    // keep the exam from starting.
    info.TheProblem = table.FieldByName(QStringLiteral("TheProblem")).AsString().trimmed().toInt();
    // The setting is in minutes, so 90 gives 5400 seconds; the product is range-checked in qint64
    // before narrowing to int.
    const qint64 seconds = table.FieldByName(QStringLiteral("ExamTime")).AsInteger() * 60;
    if (seconds > std::numeric_limits<int>::max() || seconds < std::numeric_limits<int>::min())
        throw DbError(QStringLiteral("考试时间超出范围"));
    info.ExamTime = int(seconds);
    return info;
}

const QStringList& ExamOrderSuffixes() {
    // Static, so every call returns the same sixteen entries; the empty entry at index 5 appends
    // nothing to the query.
    static const QStringList suffixes{
        QStringLiteral(" ORDER BY Titles"),
        QStringLiteral(" ORDER BY TitleItems"),
        QStringLiteral(" ORDER BY TitleID"),
        QStringLiteral(" ORDER BY Titles,QuestionTypes"),
        QStringLiteral(" ORDER BY Titles,TitleID"),
        QString(),
        QStringLiteral(" ORDER BY TitleAnalysis"),
        QStringLiteral(" ORDER BY Titles,TitleAnalysis"),
        QStringLiteral(" ORDER BY TitleAnswer"),
        QStringLiteral(" ORDER BY Titles DESC"),
        QStringLiteral(" ORDER BY TitleItems DESC"),
        QStringLiteral(" ORDER BY TitleID DESC"),
        QStringLiteral(" ORDER BY Titles,QuestionTypes DESC"),
        QStringLiteral(" ORDER BY Titles,TitleID DESC"),
        QStringLiteral(" ORDER BY TitleAnalysis DESC"),
        QStringLiteral(" ORDER BY Titles,TitleAnalysis DESC"),
    };
    return suffixes;
}

QString RandomOrderClause() {
    // Seeded once from the system's entropy source: reseeding from a clock on
    // every call would make two calls in the same tick draw the same order.
    static QRandomGenerator generator(QRandomGenerator::system()->generate());
    const QStringList& suffixes = ExamOrderSuffixes();
    // bounded(16) draws 0..15, one index per suffix.
    return suffixes[int(generator.bounded(quint32(suffixes.size())))];
}

bool BuildExamPaper(Tdm& module, const TQuesNumInfo& info, QuestionList& list,
                    const std::function<QString()>& orderClause) {
    struct Part {
        const char* type;
        int count;
    };
    // This array fixes the paper's order: single choice, then multiple choice, then true/false.
    const Part parts[] = {{"单选", info.RadioNum}, {"多选", info.MultiSelectNum}, {"判断", info.JudgeNum}};
    list.Clear();
    for (const Part& part : parts) {
        // orderClause is called once per type, so each type may draw a different order; a negative
        // count is passed as 0.
        list.AppendQuery(module, QStringLiteral("select * from BankTestlib where QuestionTypes = ?") + orderClause(),
                         {QString::fromUtf8(part.type)}, std::max(part.count, 0));
    }
    list.FinishLoad();
    // False when none of the three queries yielded a question.
    return !list.IsEmpty();
}
