#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QuestionList;
class Tdm;

// The mock-exam composition from the settings table: how many questions of
// each type a paper takes, and the exam length.
struct TQuesNumInfo {
    int RadioNum = 0;        // single choice
    int JudgeNum = 0;        // true/false
    int MultiSelectNum = 0;  // multiple choice
    int TheProblem = 0;      // kept as read; nothing uses it
    int ExamTime = 0;        // seconds
    QString RadioValue;      // kept as read; nothing uses them
    QString JudgeValue;
    QString MultiSelectValue;
};

// Reads the first row of TitleTypeValue. Throws DbError when the table cannot
// be read or a count is not a whole number.
TQuesNumInfo ReadExamComposition(Tdm& module);

// The sixteen orders a type's questions can be drawn in; the sixth is no
// ORDER BY at all. Index 0 holds outcome 1.
const QStringList& ExamOrderSuffixes();

// One of the sixteen suffixes, each with probability 1/16, independent of
// the previous call.
QString RandomOrderClause();

// Clears the list and fills it with the paper: single choice, then multiple
// choice, then true/false, each type from the top of one random order.
// Returns false for an empty paper; throws DbError when a query fails or a
// question's points are not a number. orderClause stands in for
// RandomOrderClause where a fixed order is wanted.
bool BuildExamPaper(Tdm& module, const TQuesNumInfo& info, QuestionList& list,
                    const std::function<QString()>& orderClause = RandomOrderClause);
