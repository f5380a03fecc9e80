#include "PracticeMarks.h"

#include "lists/QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

PracticeMarks::Class PracticeMarks::Classify(const QString& isError, const QString& askAnswer) {
    if (isError == QStringLiteral("Y"))
        return Class::Wrong;
    return askAnswer.isEmpty() ? Class::Unanswered : Class::Right;
}

PracticeMarks::Summary PracticeMarks::Write(Tdm& module, const QuestionList& list) {
    Summary summary;
    KeyedUpdate update{QStringLiteral("BankTestlib"), QStringLiteral("TitleID"), false, {}};
    std::unordered_map<int, Class> written = m_written;
    for (int i = 0; i < list.Count(); ++i) {
        const AAskInfo& record = list.At(i);
        const Class judged = Classify(record.IsError, record.AskAnswer);
        if (judged == Class::Unanswered) {
            ++summary.unanswered;
            continue;
        }
        if (judged == Class::Right)
            ++summary.right;
        const auto before = written.find(i);
        if (before != written.end() && before->second == judged)
            continue;  // this judgement is in the bank already
        written[i] = judged;
        if (judged == Class::Wrong) {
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
        module.UpdateInTransaction(update);
        m_written = std::move(written);
    } catch (const DbError& e) {
        // Nothing of this end was written; the result is shown all the same.
        summary.written = false;
        summary.failure = e.Message();
    }
    return summary;
}

bool PracticeMarks::Delete(Tdm& module, const QuestionList& list, int index) {
    if (!list.IsValidIndex(index))
        return false;
    const QString key = list.At(index).AskID;
    try {
        if (!module.DB.ScalarValue(QStringLiteral("select 1 from BankTestlib where TitleID=? limit 1"), {key}).isValid())
            return false;
        KeyedUpdate update{QStringLiteral("BankTestlib"), QStringLiteral("TitleID"), false, {}};
        update.rows.push_back(
            {key, {{QStringLiteral("ErrorTitle"), QStringLiteral("N")}, {QStringLiteral("ErrorNum"), 0}}, {}});
        module.UpdateInTransaction(update);
    } catch (const DbError&) {
        return false;
    }
    // A wrong answer stored later in this practice marks the question again.
    m_written.erase(index);
    return true;
}
