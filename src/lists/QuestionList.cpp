#include "QuestionList.h"

#include <algorithm>

#include "QuestionRows.h"
#include "common/PubClass.h"
#include "store/DbError.h"
#include "store/Tdm.h"

void QuestionList::Clear() {
    // clear() would keep the room of every record for the next load.
    std::vector<AAskInfo>().swap(FQuestions);
    m_text.Clear();
    FLastIndex = -1;
    FCurrentIndex = 0;
    FCurrentQuestion = nullptr;
}

bool QuestionList::StepBack() {
    if (FCurrentIndex - 1 < 0) {
        FCurrentIndex = 0;
        return false;
    }
    --FCurrentIndex;
    return true;
}

bool QuestionList::StepForward() {
    if (FCurrentIndex + 1 > FLastIndex) {
        FCurrentIndex = std::max(FLastIndex, 0);
        return false;
    }
    ++FCurrentIndex;
    return true;
}

namespace {
// A text or blob column is decoded into the pool; a number is first written
// as the shared query would read it.
QString TextOf(TextPool& pool, const SqlStatement& row, int column) {
    return row.HoldsBytes(column) ? pool.FromUtf8(row.Bytes(column)) : pool.Add(row.FieldText(column));
}

QString SharedTextOf(TextPool& pool, const SqlStatement& row, int column) {
    return row.HoldsBytes(column) ? pool.Shared(row.Bytes(column)) : row.FieldText(column);
}
}  // namespace

void QuestionList::FillQuestionRecord(QuestionRows& rows) {
    const QuestionRows::Columns& column = rows.Fields();
    const SqlStatement& row = rows.Row();
    AAskInfo record;
    record.ID = Count();
    record.AskID = TextOf(m_text, row, column.TitleID);
    record.AskTitle = TextOf(m_text, row, column.Titles);
    record.AskItem = TextOf(m_text, row, column.TitleItems);
    record.AskType = SharedTextOf(m_text, row, column.QuestionTypes);
    const QString value = row.FieldText(column.TitleValue);
    if (!TextToFloat(value, &record.AskValue))
        throw DbError(QStringLiteral("“%1”不是有效的分值（题目%2）").arg(value, record.AskID));
    record.RightAnswer = SharedTextOf(m_text, row, column.TitleAnswer);
    record.AskAnswerKey = TextOf(m_text, row, column.TitleAnalysis);
    record.FileExt = SharedTextOf(m_text, row, column.FilesExt);
    FQuestions.push_back(std::move(record));
    FCurrentQuestion = &FQuestions.back();
}

void QuestionList::AppendQuery(Tdm& module, const QString& sql, const SqlParams& params, int limit) {
    QuestionRows rows(module, sql, params);
    for (int taken = 0; (limit < 0 || taken < limit) && rows.Next(); ++taken)
        FillQuestionRecord(rows);
}

void QuestionList::FinishLoad() {
    // Growing by doubling leaves up to half the records' room unused; a list
    // lives until the next load, so it keeps only what it holds.
    FQuestions.shrink_to_fit();
    FCurrentQuestion = FQuestions.empty() ? nullptr : &FQuestions.back();
    FLastIndex = Count() - 1;
}
