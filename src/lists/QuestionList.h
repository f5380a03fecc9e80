#pragma once

#include "AAskInfo.h"

#include <deque>

class Dataset;
class Tdm;
struct SqlParams;

// The question list a practice or an exam works on, with the position on
// display. Records live in a deque so that FCurrentQuestion stays valid while
// a load appends.
class QuestionList {
public:
    std::deque<AAskInfo> FQuestions;
    int FLastIndex = -1;
    int FCurrentIndex = 0;
    AAskInfo* FCurrentQuestion = nullptr;

    int Count() const { return int(FQuestions.size()); }
    bool IsEmpty() const { return FQuestions.empty(); }
    bool IsValidIndex(int index) const { return index >= 0 && index <= FLastIndex && !FQuestions.empty(); }
    AAskInfo& At(int index) { return FQuestions[size_t(index)]; }
    const AAskInfo& At(int index) const { return FQuestions[size_t(index)]; }

    void Clear();
    // Appends the record for the query's current row at the end of the list,
    // makes it current and moves the query on. Throws DbError when TitleValue
    // is not a number.
    void FillQuestionRecord(Dataset& query);
    // Appends up to limit rows (all when limit < 0) of one query.
    void AppendQuery(Tdm& module, const QString& sql, const SqlParams& params, int limit = -1);
    // Moves the position one question back or on; at either end it stays
    // there and the answer is false (nothing new to show).
    bool StepBack();
    bool StepForward();
    // Call after the last query of a load.
    void FinishLoad() { FLastIndex = Count() - 1; }

private:
    // Where the fields lie in the dataset being read, looked up once per opening.
    struct Columns {
        quint64 dataset = 0;
        int TitleID, Titles, TitleItems, QuestionTypes, TitleValue, TitleAnswer, TitleAnalysis, FilesExt;
    };
    const Columns& ColumnsOf(const Dataset& query);
    Columns m_columns;
};
