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

std::vector<ScoreBand> ReadScoreBands(Tdm& module) {
    module.OpenTable(QStringLiteral("dfInfo"));
    Dataset& table = module.Tab;
    std::vector<ScoreBand> bands;
    for (table.First(); !table.Eof(); table.Next())
        bands.push_back({table.FieldByName(QStringLiteral("MinDF")).AsInteger(),
                         table.FieldByName(QStringLiteral("MaxDF")).AsInteger(),
                         table.FieldByName(QStringLiteral("Titles")).AsString(),
                         table.FieldByName(QStringLiteral("Msg")).AsString(),
                         table.FieldByName(QStringLiteral("LenMsg")).AsString()});
    return bands;
}

bool IsFailGrade(const QString& titles) { return titles.contains(QStringLiteral("不及格")); }

QString FormatScore(double score) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'g' drops trailing zeros; 15 digits hide the binary noise of sums like 0.1 + 0.2.
    return locale.toString(score, 'g', 15);
}
