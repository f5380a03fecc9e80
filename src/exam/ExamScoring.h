#pragma once

#include "lists/MarksWriter.h"

#include <QString>
#include <optional>

class QuestionList;
class Tdm;

// The tallies of one hand-in.
struct ExamScore {
    int total = 0;
    int wrong = 0;
    int unanswered = 0;
    double score = 0;
    bool written = true;  // false when the marks were rolled back
    QString failure;      // why they were, then
    // What the hand-in did with each question, in paper order: which
    // judgements it wrote (the study record takes them from here).
    std::vector<MarksWriter::Question> questions;

    // Everything not counted wrong or unanswered, as the result window shows it.
    int Right() const { return total - wrong - unanswered; }
};

// Scores a paper and writes the wrong-answer marks of its questions through
// the shared marks writer. An exam can be handed in more than once (the
// result window may be closed through its frame); each question's judgement
// is written once per exam.
class ExamMarks {
public:
    // A new exam: nothing written yet.
    void Reset() { m_writer.Reset(); }

    // All marks in one transaction. A failure rolls everything back and is
    // reported in the result; the tallies always come from the whole paper.
    ExamScore ScoreExam(Tdm& module, const QuestionList& list);

private:
    MarksWriter m_writer;
};

// One row of dfInfo: scores from MinDF up to, not including, MaxDF.
struct ScoreBand {
    qint64 MinDF = 0;
    qint64 MaxDF = 0;
    QString Titles;
    QString Msg;
    QString LenMsg;
};

// The first band in table order that holds the score, if any. Throws DbError
// when the table cannot be read.
std::optional<ScoreBand> FindScoreBand(Tdm& module, double score);

// Every band, in table order. Throws DbError when the table cannot be read.
std::vector<ScoreBand> ReadScoreBands(Tdm& module);

// A grade that says the exam was failed, told apart by its text.
bool IsFailGrade(const QString& titles);

// General number format: shortest form up to 15 significant digits, the
// user's decimal separator, no grouping (85, 87.5, 0).
QString FormatScore(double score);
