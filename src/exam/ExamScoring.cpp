#include "ExamScoring.h"

#include "lists/QuestionList.h"
#include "store/Tdm.h"

#include <QLocale>

ExamScore ExamMarks::ScoreExam(Tdm& module, const QuestionList& list) {
    const MarksWriter::Report report = m_writer.Write(module, list);
    ExamScore result;
    result.total = list.Count();
    for (const MarksWriter::Question& question : report.questions) {
        switch (question.judged) {
        case MarksWriter::Class::Wrong:
            ++result.wrong;
            break;
        case MarksWriter::Class::Unanswered:
            ++result.unanswered;
            break;
        case MarksWriter::Class::Right:
            result.score += list.At(question.index).AskValue;
            break;
        }
    }
    // Nothing of this hand-in was written when it failed; the score stands all the same.
    result.written = report.written;
    result.failure = report.failure;
    result.questions = report.questions;
    return result;
}

namespace {

// The band on the row the table stands on.
ScoreBand BandAt(const Dataset& bands) {
    return {bands.FieldByName(QStringLiteral("MinDF")).AsInteger(),
            bands.FieldByName(QStringLiteral("MaxDF")).AsInteger(),
            bands.FieldByName(QStringLiteral("Titles")).AsString(),
            bands.FieldByName(QStringLiteral("Msg")).AsString(),
            bands.FieldByName(QStringLiteral("LenMsg")).AsString()};
}

}  // namespace

std::optional<ScoreBand> FindScoreBand(Tdm& module, double score) {
    module.OpenTable(QStringLiteral("dfInfo"));
    Dataset& bands = module.Tab;
    for (bands.First(); !bands.Eof(); bands.Next()) {
        // The texts are read only for the band that holds the score.
        const qint64 minimum = bands.FieldByName(QStringLiteral("MinDF")).AsInteger();
        const qint64 maximum = bands.FieldByName(QStringLiteral("MaxDF")).AsInteger();
        if (double(minimum) <= score && score < double(maximum))
            return BandAt(bands);
    }
    return std::nullopt;
}

std::vector<ScoreBand> ReadScoreBands(Tdm& module) {
    module.OpenTable(QStringLiteral("dfInfo"));
    Dataset& bands = module.Tab;
    std::vector<ScoreBand> all;
    for (bands.First(); !bands.Eof(); bands.Next())
        all.push_back(BandAt(bands));
    return all;
}

bool IsFailGrade(const QString& titles) { return titles.contains(QStringLiteral("不及格")); }

QString FormatScore(double score) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'g' drops trailing zeros; 15 digits hide the binary noise of sums like 0.1 + 0.2.
    return locale.toString(score, 'g', 15);
}
