#pragma once

#include "exam/ExamScoring.h"
#include "store/HistoryDb.h"

#include <QString>
#include <optional>
#include <vector>

class StudyHistory;
class Tdm;

// One chapter (Sections) of the bank as the study record sees it.
struct ChapterFigures {
    QString chapter;
    int judged = 0;    // judgements recorded in it
    int right = 0;     // of them right
    int seen = 0;      // distinct questions judged
    int wrongNow = 0;  // questions of the chapter marked wrong in the bank now (ErrorNum > 0)

    // None while nothing of the chapter was judged.
    std::optional<double> RightRate() const;
};

// One exam on the chart.
struct ExamPoint {
    qint64 when = 0;  // hand-in, seconds since the epoch
    double score = 0;
    std::optional<double> fullScore;
    QString grade;
};

// What the study record window shows for the bank in use.
struct StudyFigures {
    int questionsPractised = 0;  // distinct questions judged
    int judged = 0;
    int right = 0;
    int examsTaken = 0;
    std::optional<double> lastScore;
    std::optional<double> bestScore;
    std::optional<double> passLine;  // from the score bands; none when they name no fail
    std::vector<ScoreBand> bands;     // lowest first
    std::vector<ChapterFigures> chapters;  // weakest first
    std::vector<ExamPoint> exams;          // oldest first
    std::vector<HistorySession> sessions;  // newest first

    std::optional<double> RightRate() const;
    // Nothing recorded for this bank yet.
    bool Empty() const { return sessions.empty(); }
};

// Reads the figures of the bank module has open. A record that does not
// exist yet gives empty figures. Throws DbError when the record or the bank
// cannot be read.
StudyFigures ReadStudyFigures(StudyHistory& history, Tdm& module);

// The lowest score that passes: the lowest band that is not a fail grade,
// when the bands have a fail grade below it; none otherwise.
std::optional<double> PassLine(const std::vector<ScoreBand>& bands);

// Weakest first: chapters with judgements before those without, the lower
// right rate first, then the more questions marked wrong now, then the more
// judgements; chapters without judgements by the questions marked wrong now.
// Equal chapters keep their order.
void SortWeakestFirst(std::vector<ChapterFigures>& chapters);

