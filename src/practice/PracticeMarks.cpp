/*
 * Turns the shared marks writer's per-question report into the counts of a practice's result. It
 * also clears one question's mark in the bank, and after that the writer forgets that it already
 * judged the question.
 */
#include "PracticeMarks.h"

#include "lists/QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

PracticeMarks::Summary PracticeMarks::Write(Tdm& module, const QuestionList& list) {
    const MarksWriter::Report report = m_writer.Write(module, list);
    Summary summary;
    summary.total = list.Count();
    for (const MarksWriter::Question& question : report.questions) {
        // Only unanswered and right are counted; other judgements add to neither.
        if (question.judged == MarksWriter::Class::Unanswered)
            ++summary.unanswered;
        else if (question.judged == MarksWriter::Class::Right)
            ++summary.right;
    }
    // Nothing of this end was written when it failed; the result is shown all the same.
    summary.written = report.written;
    summary.failure = report.failure;
    summary.questions = report.questions;
    return summary;
}

bool PracticeMarks::Delete(Tdm& module, const QuestionList& list, int index) {
    if (!list.IsValidIndex(index))
        return false;
    const QString key = list.At(index).AskID;
    try {
        // A key with no row returns false before any update is made.
        if (!module.DB.ScalarValue(QStringLiteral("select 1 from BankTestlib where TitleID=? limit 1"), {key}).isValid())
            return false;
        KeyedUpdate update{QStringLiteral("BankTestlib"), QStringLiteral("TitleID"), false, {}};
        update.rows.push_back(
            {key, {{QStringLiteral("ErrorTitle"), QStringLiteral("N")}, {QStringLiteral("ErrorNum"), 0}}, {}});
        // The update throws DbError on failure, so m_writer keeps its record of the question
        // unless the mark was really cleared.
        module.UpdateInTransaction(update);
    } catch (const DbError&) {
        return false;
    }
    // A wrong answer stored later in this practice marks the question again.
    m_writer.Forget(index);
    return true;
}
