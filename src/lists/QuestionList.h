#pragma once

#include "AAskInfo.h"
#include "TextPool.h"

#include <vector>

class QuestionRows;
class Tdm;
struct SqlParams;

// The question list a practice or an exam works on, with the position on
// display. A list of 100,000 questions is held in little more than its text:
// the records lie side by side and their texts share the blocks of one pool.
class QuestionList {
public:
    std::vector<AAskInfo> FQuestions;
    int FLastIndex = -1;
    int FCurrentIndex = 0;
    // Kept on the record last appended while a load runs: appending may move
    // the records.
    AAskInfo* FCurrentQuestion = nullptr;

    int Count() const { return int(FQuestions.size()); }
    bool IsEmpty() const { return FQuestions.empty(); }
    bool IsValidIndex(int index) const { return index >= 0 && index <= FLastIndex && !FQuestions.empty(); }
    AAskInfo& At(int index) { return FQuestions[size_t(index)]; }
    const AAskInfo& At(int index) const { return FQuestions[size_t(index)]; }

    // Discards the records and hands their memory back.
    void Clear();
    // Appends the record for the row the reader stands on at the end of the
    // list and makes it current. Throws DbError when TitleValue is not a
    // number or the row lacks a field.
    void FillQuestionRecord(QuestionRows& rows);
    // Appends up to limit rows (all when limit < 0) of one query.
    void AppendQuery(Tdm& module, const QString& sql, const SqlParams& params, int limit = -1);
    // Moves the position one question back or on; at either end it stays
    // there and the answer is false (nothing new to show).
    bool StepBack();
    bool StepForward();
    // Call after the last query of a load.
    void FinishLoad();

private:
    TextPool m_text;
};
