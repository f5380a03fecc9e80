/*
 * Turns each question's verdict into a bank update and writes only what changed since the last
 * successful write. Write builds one batch from the list, checking it against a copy of m_written,
 * and adopts the copy only after the transaction succeeds.
 */
#include "MarksWriter.h"

#include "QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

MarksWriter::Class MarksWriter::Classify(const AAskInfo& record) {
    // Checked first, so a wrong verdict wins even when the answer was cleared afterwards.
    if (record.IsError == QStringLiteral("Y"))
        return Class::Wrong;
    return record.AskAnswer.isEmpty() ? Class::Unanswered : Class::Right;
}

MarksWriter::Report MarksWriter::Write(Tdm& module, const QuestionList& list) {
    Report report;
    KeyedUpdate update{QStringLiteral("BankTestlib"), QStringLiteral("TitleID"), false, {}};
    // Working on a copy means a failed transaction leaves m_written as it was, so the next Write
    // retries the same questions.
    std::unordered_map<int, Class> written = m_written;
    for (int i = 0; i < list.Count(); ++i) {
        const AAskInfo& record = list.At(i);
        // Every question gets a report entry, including those skipped below.
        Question& question = report.questions.emplace_back(Question{i, record.AskID, Classify(record), false});
        if (question.judged == Class::Unanswered)
            continue;
        const auto before = written.find(i);
        // A question written as wrong and now answered right differs in class, so it is written
        // again, this time as cleared.
        if (before != written.end() && before->second == question.judged)
            continue;  // this judgement is in the bank already
        written[i] = question.judged;
        question.marked = true;
        if (question.judged == Class::Wrong) {
            update.rows.push_back({record.AskID, {{QStringLiteral("ErrorTitle"), QStringLiteral("Y")}},
                                   {{QStringLiteral("ErrorNum"), 1}}});
        } else {
            // A right answer clears the count (a count of 0 stays 0).
            update.rows.push_back({record.AskID,
                                   {{QStringLiteral("ErrorNum"), 0}, {QStringLiteral("ErrorTitle"), QStringLiteral("N")}},
                                   {}});
        }
    }
    try {
        // Called even when no row changed, with an empty batch.
        module.UpdateInTransaction(update);
        m_written = std::move(written);
    } catch (const DbError& e) {
        report.written = false;
        report.failure = e.Message();
    }
    return report;
}
