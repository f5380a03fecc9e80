#pragma once

#include "store/SqlParams.h"

#include <QString>

class QuestionList;
class Tdm;

// The loaders of the three practice starters. Each fills a question list from
// the bank and answers false when it found no question; database errors and
// scores that are not numbers travel as DbError. Values always go into the
// statements as bound parameters, so a name with a quote loads like any other.

// One statement with its values, and the label a category practice is saved under.
struct PracticeQuery {
    QString label;
    QString sql;
    SqlParams params;
};

// The questions of one practice bank: single choice, then multiple choice,
// then true/false, each in the order the bank returns them. The list is
// emptied first, so it is empty after a failed load.
bool LoadPracticeBank(Tdm& module, QuestionList& list, const QString& topic, const QString& bankName);

// The type radio buttons of the category window, in the order they are tested.
enum class CategoryType { None, Single, Judge, Multiple, Picture };

// Label: "单选题", "判断题", "多选题" or "图片题" for a type; empty for a
// category alone; "全部" when neither is chosen. An empty category means none.
PracticeQuery BuildCategorySql(const QString& category, CategoryType type);
bool LoadCategoryQuestions(Tdm& module, QuestionList& list, const PracticeQuery& query);

// The items of the review window's lists, in their order there.
enum class ReviewCount { Once, Twice, Thrice, MoreThanThrice };
enum class ReviewType { Single, Judge, Multiple, Picture, All };
inline QString AllChaptersItem() { return QStringLiteral("全部章节"); }

// chapter is a chapter's name or AllChaptersItem(). The wrong count is the
// statement's parameter named "1".
PracticeQuery BuildReviewSql(const QString& chapter, ReviewType type, ReviewCount count);
// Leaves the list as it was when no question matches.
bool LoadReviewQuestions(Tdm& module, QuestionList& list, const QString& chapter, ReviewType type,
                         ReviewCount count);
