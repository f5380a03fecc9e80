/*
 * Builds and runs the queries that fill a question list for the three practice modes. The bank
 * practice runs one query per type. The category and review modes first build a PracticeQuery of
 * SQL, parameters and label, then load it. Category types map to the bank's QuestionTypes values
 * and labels, and review types map onto category types.
 */
#include "PracticeLoaders.h"

#include "QuestionList.h"
#include "QuestionRows.h"
#include "store/Tdm.h"

#include <QStringList>

namespace {
const QString kSelect = QStringLiteral("select * from BankTestlib where ");
const QString kPracticeTopic = QStringLiteral("TopicTypes like '%练习%'");

// The QuestionTypes values of the bank.
QString TypeValue(CategoryType type) {
    // Picture and None have no QuestionTypes value and give an empty text; picture questions are
    // filtered by IsFiles instead.
    switch (type) {
    case CategoryType::Single:
        return QStringLiteral("单选");
    case CategoryType::Judge:
        return QStringLiteral("判断");
    case CategoryType::Multiple:
        return QStringLiteral("多选");
    case CategoryType::Picture:
    case CategoryType::None:
        break;
    }
    return {};
}

QString TypeLabel(CategoryType type) {
    // None gives an empty label; BuildCategorySql sets its own label for the all-questions case.
    switch (type) {
    case CategoryType::Single:
        return QStringLiteral("单选题");
    case CategoryType::Judge:
        return QStringLiteral("判断题");
    case CategoryType::Multiple:
        return QStringLiteral("多选题");
    case CategoryType::Picture:
        return QStringLiteral("图片题");
    case CategoryType::None:
        break;
    }
    return {};
}

CategoryType AsCategoryType(ReviewType type) {
    switch (type) {
    case ReviewType::Single:
        return CategoryType::Single;
    case ReviewType::Judge:
        return CategoryType::Judge;
    case ReviewType::Multiple:
        return CategoryType::Multiple;
    case ReviewType::Picture:
        return CategoryType::Picture;
    case ReviewType::All:
        break;
    }
    // All, the only case left, maps to None.
    return CategoryType::None;
}
}  // namespace

bool LoadPracticeBank(Tdm& module, QuestionList& list, const QString& topic, const QString& bankName) {
    // Cleared before querying, so an empty result leaves the list empty and returns false.
    list.Clear();
    const QString sql =
        kSelect + QStringLiteral("TopicTypes like ? and ExamName=? and QuestionTypes =?");
    // Bound as the whole pattern, the topic keeps any wildcard it holds, as it
    // would written into the statement.
    const QString pattern = QLatin1Char('%') + topic + QLatin1Char('%');
    // One query per type in this order, so the list holds single choice, then multiple choice,
    // then true/false questions.
    for (const char* type : {"单选", "多选", "判断"})
        list.AppendQuery(module, sql, {pattern, bankName, QString::fromUtf8(type)});
    list.FinishLoad();
    return !list.IsEmpty();
}

PracticeQuery BuildCategorySql(const QString& category, CategoryType type) {
    PracticeQuery query;
    query.label = TypeLabel(type);
    query.sql = kSelect;
    // An empty category drops the chapter filter. The label becomes 全部 only when the type is None
    // as well, and stays empty for a named category with type None.
    if (!category.isEmpty()) {
        query.sql += QStringLiteral("Sections=? and ");
        query.params.positional << category;
    } else if (type == CategoryType::None) {
        query.label = QStringLiteral("全部");
    }
    query.sql += kPracticeTopic;
    // Picture questions are chosen by IsFiles = 1 whatever their type; None adds no type filter.
    if (type == CategoryType::Picture) {
        query.sql += QStringLiteral(" and IsFiles =?");
        query.params.positional << QStringLiteral("1");
    } else if (type != CategoryType::None) {
        query.sql += QStringLiteral(" and QuestionTypes=?");
        query.params.positional << TypeValue(type);
    }
    return query;
}

bool LoadCategoryQuestions(Tdm& module, QuestionList& list, const PracticeQuery& query) {
    list.Clear();
    list.AppendQuery(module, query.sql, query.params);
    list.FinishLoad();
    return !list.IsEmpty();
}

PracticeQuery BuildReviewSql(const QString& chapter, ReviewType type, ReviewCount count) {
    PracticeQuery query;
    const bool allChapters = chapter == AllChaptersItem();
    // The review spans every bank, practice or not.
    query.sql = kSelect;
    QStringList conditions;
    // With every chapter and ReviewType::All, ErrorNum is the only condition.
    if (!allChapters) {
        conditions << QStringLiteral("Sections=?");
        query.params.positional << chapter;
    }
    if (type == ReviewType::Picture) {
        conditions << QStringLiteral("IsFiles=?");
        query.params.positional << QStringLiteral("1");
    } else if (type != ReviewType::All) {
        conditions << QStringLiteral("QuestionTypes=?");
        query.params.positional << TypeValue(AsCategoryType(type));
    }
    // "答错3次以上" means more than three, so its value is 3 like "答错3次的".
    const bool more = count == ReviewCount::MoreThanThrice;
    // Positional and named parameters are both used: the ? marks take the positional list in
    // order, and :1 takes the count.
    conditions << (more ? QStringLiteral("ErrorNum>:1") : QStringLiteral("ErrorNum=:1"));
    query.sql += conditions.join(QStringLiteral(" and "));
    // Other counts use the enum's value plus one, so a count whose underlying value is 0 asks for
    // ErrorNum = 1.
    const int value = more ? 3 : int(count) + 1;
    query.params.named.append({QStringLiteral("1"), value});
    return query;
}

bool LoadReviewQuestions(Tdm& module, QuestionList& list, const QString& chapter, ReviewType type,
                         ReviewCount count) {
    const PracticeQuery query = BuildReviewSql(chapter, type, count);
    QuestionRows rows(module, query.sql, query.params);
    // The list is replaced only once there is something to replace it with.
    if (!rows.Next())
        return false;
    list.Clear();
    do
        list.FillQuestionRecord(rows);
    while (rows.Next());
    list.FinishLoad();
    return true;
}
