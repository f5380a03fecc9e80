#include "ExamScoring.h"

#include "lists/QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QLocale>

ExamMarks::Class ExamMarks::Classify(const QString& isError, const QString& askAnswer) {
    if (isError == QStringLiteral("Y"))
        return Class::Wrong;
    return askAnswer.isEmpty() ? Class::Unanswered : Class::Right;
}

ExamScore ExamMarks::ScoreExam(Tdm& module, const QuestionList& list) {
    KeyedUpdate update{QStringLiteral("BankTestlib"), QStringLiteral("TitleID"), false, {}};
    std::unordered_map<int, Class> written = m_written;
    for (int i = 0; i < list.Count(); ++i) {
        const AAskInfo& record = list.At(i);
        const Class judged = Classify(record.IsError, record.AskAnswer);
        if (judged == Class::Unanswered)
            continue;
        const auto before = written.find(i);
        if (before != written.end() && before->second == judged)
            continue;  // this judgement is in the bank already
        written[i] = judged;
        if (judged == Class::Wrong) {
            update.rows.push_back({record.AskID, {{QStringLiteral("ErrorTitle"), record.IsError}},
                                   {{QStringLiteral("ErrorNum"), 1}}});
        } else {
            // A right answer clears the count (a count of 0 stays 0).
            update.rows.push_back(
                {record.AskID, {{QStringLiteral("ErrorNum"), 0}, {QStringLiteral("ErrorTitle"), record.IsError}}, {}});
        }
    }

    ExamScore result;
    try {
        module.UpdateInTransaction(update);
        m_written = std::move(written);
    } catch (const DbError& e) {
        // Nothing of this hand-in was written; the score stands all the same.
        result.written = false;
        result.failure = e.Message();
    }

    result.total = list.Count();
    for (const AAskInfo& record : list.FQuestions) {
        switch (Classify(record.IsError, record.AskAnswer)) {
        case Class::Wrong:
            ++result.wrong;
            break;
        case Class::Unanswered:
            ++result.unanswered;
            break;
        case Class::Right:
            result.score += record.AskValue;
            break;
        }
    }
    return result;
}

std::optional<ScoreBand> FindScoreBand(Tdm& module, double score) {
    module.OpenTable(QStringLiteral("dfInfo"));
    Dataset& bands = module.Tab;
    for (bands.First(); !bands.Eof(); bands.Next()) {
        ScoreBand band;
        band.MinDF = bands.FieldByName(QStringLiteral("MinDF")).AsInteger();
        band.MaxDF = bands.FieldByName(QStringLiteral("MaxDF")).AsInteger();
        if (double(band.MinDF) <= score && score < double(band.MaxDF)) {
            band.Titles = bands.FieldByName(QStringLiteral("Titles")).AsString();
            band.Msg = bands.FieldByName(QStringLiteral("Msg")).AsString();
            band.LenMsg = bands.FieldByName(QStringLiteral("LenMsg")).AsString();
            return band;
        }
    }
    return std::nullopt;
}

bool IsFailGrade(const QString& titles) { return titles.contains(QStringLiteral("不及格")); }

QString FormatScore(double score) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'g' drops trailing zeros; 15 digits hide the binary noise of sums like 0.1 + 0.2.
    return locale.toString(score, 'g', 15);
}
