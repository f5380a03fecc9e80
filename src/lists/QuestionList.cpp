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

void QuestionList::FillQuestionRecord(Dataset& query) {
    AAskInfo record;
    record.ID = Count();
    record.AskID = query.FieldByName(QStringLiteral("TitleID")).AsString();
    record.AskTitle = query.FieldByName(QStringLiteral("Titles")).AsString();
    record.AskItem = query.FieldByName(QStringLiteral("TitleItems")).AsString();
    record.AskType = query.FieldByName(QStringLiteral("QuestionTypes")).AsString();
    const QString value = query.FieldByName(QStringLiteral("TitleValue")).AsString();
    if (!TextToFloat(value, &record.AskValue))
        throw DbError(QStringLiteral("“%1”不是有效的分值（题目%2）").arg(value, record.AskID));
    record.RightAnswer = query.FieldByName(QStringLiteral("TitleAnswer")).AsString();
    record.AskAnswerKey = query.FieldByName(QStringLiteral("TitleAnalysis")).AsString();
    record.FileExt = query.FieldByName(QStringLiteral("FilesExt")).AsString();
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
