#include "QuestionList.h"

#include <algorithm>

#include "common/PubClass.h"
#include "store/DbError.h"
#include "store/Tdm.h"

void QuestionList::Clear() {
    FQuestions.clear();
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

const QuestionList::Columns& QuestionList::ColumnsOf(const Dataset& query) {
    if (query.OpenId() == 0 || m_columns.dataset != query.OpenId()) {
        m_columns = {query.OpenId(),
                     query.FieldIndex(QStringLiteral("TitleID")),
                     query.FieldIndex(QStringLiteral("Titles")),
                     query.FieldIndex(QStringLiteral("TitleItems")),
                     query.FieldIndex(QStringLiteral("QuestionTypes")),
                     query.FieldIndex(QStringLiteral("TitleValue")),
                     query.FieldIndex(QStringLiteral("TitleAnswer")),
                     query.FieldIndex(QStringLiteral("TitleAnalysis")),
                     query.FieldIndex(QStringLiteral("FilesExt"))};
    }
    return m_columns;
}

void QuestionList::FillQuestionRecord(Dataset& query) {
    const Columns& column = ColumnsOf(query);
    AAskInfo record;
    record.ID = Count();
    record.AskID = query.FieldAt(column.TitleID).AsString();
    record.AskTitle = query.FieldAt(column.Titles).AsString();
    record.AskItem = query.FieldAt(column.TitleItems).AsString();
    record.AskType = query.FieldAt(column.QuestionTypes).AsString();
    const QString value = query.FieldAt(column.TitleValue).AsString();
    if (!TextToFloat(value, &record.AskValue))
        throw DbError(QStringLiteral("“%1”不是有效的分值（题目%2）").arg(value, record.AskID));
    record.RightAnswer = query.FieldAt(column.TitleAnswer).AsString();
    record.AskAnswerKey = query.FieldAt(column.TitleAnalysis).AsString();
    record.FileExt = query.FieldAt(column.FilesExt).AsString();
    FQuestions.push_back(std::move(record));
    FCurrentQuestion = &FQuestions.back();
    query.Next();
}

void QuestionList::AppendQuery(Tdm& module, const QString& sql, const SqlParams& params, int limit) {
    module.OpenQuery(sql, params, limit);
    const int rows = module.Qry.RecordCount();
    const int take = limit < 0 ? rows : std::min(rows, limit);
    for (int i = 0; i < take; ++i)
        FillQuestionRecord(module.Qry);
}
