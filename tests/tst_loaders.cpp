/*
 * Checks the practice loaders against a BankFixture database. Each case fills the fixture with
 * question rows, opens a module on it and runs one loader into a QuestionList. It then compares
 * the AskIDs that came back, their order, each item's position and FLastIndex. Data-driven cases
 * pair an X_data method, which builds one row per case, with an X body that fetches those values.
 * Across the cases a loader returns false when nothing matches and throws DbError on a score that
 * is not a number, and a review that finds nothing leaves the list as it was.
 */
#include "BankFixture.h"
#include "lists/PracticeChoices.h"
#include "lists/PracticeLoaders.h"
#include "lists/QuestionList.h"
#include "lists/QuestionMedia.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QtTest>

// QTest::addColumn and QFETCH can carry a type only once it is declared as a metatype, so these
// enums must appear here to serve as column values.
Q_DECLARE_METATYPE(CategoryType)
Q_DECLARE_METATYPE(ReviewType)
Q_DECLARE_METATYPE(ReviewCount)
Q_DECLARE_METATYPE(QuestionMedia::Kind)

namespace {
// Fills only the fields the loaders filter on. The defaults put a row in chapter 第一章, topic 章节练习
// and bank 练习一, which is the bank most cases load.
QuestionRow Row(const QString& id, const QString& type, const QString& section = "第一章",
                const QString& topic = "章节练习", const QString& exam = "练习一") {
    QuestionRow row;
    row.TitleID = id;
    row.QuestionTypes = type;
    row.Sections = section;
    row.TopicTypes = topic;
    row.ExamName = exam;
    return row;
}

// The row's TitleID is compared here as AskID, so every check relies on the loaders copying one
// into the other. Order is kept, which lets one QCOMPARE check both membership and order.
QStringList Ids(const QuestionList& list) {
    QStringList ids;
    for (int i = 0; i < list.Count(); ++i)
        ids << list.At(i).AskID;
    return ids;
}

// Positions count from 0 across the whole load and FLastIndex follows the count.
void VerifyPositions(const QuestionList& list) {
    for (int i = 0; i < list.Count(); ++i)
        QCOMPARE(list.At(i).ID, i);
    // For an empty list this expects -1.
    QCOMPARE(list.FLastIndex, list.Count() - 1);
}
}  // namespace

// QTest runs each private slot as one test, and runs a slot named X once per row added by X_data.
class TestLoaders : public QObject {
    Q_OBJECT

private slots:
    // Rows of the three types interleaved, plus rows that must stay out: another
    // bank, the same name outside the practice banks, a type of no query.
    void practiceBankInTypeOrder() {
        BankFixture bank;
        // Expected order groups 单选, then 多选, then 判断, and each group keeps its insertion order.
        // The 填空 row F1 must not appear.
        const QList<QPair<QString, QString>> rows{
            {"J1", "判断"}, {"S1", "单选"}, {"M1", "多选"}, {"J2", "判断"}, {"S2", "单选"},
            {"J3", "判断"}, {"M2", "多选"}, {"S3", "单选"}, {"J4", "判断"}, {"F1", "填空"}};
        for (const auto& [id, type] : rows)
            bank.AddQuestion(Row(id, type));
        // X1 has the right type and topic but belongs to bank 练习二.
        bank.AddQuestion(Row("X1", "单选", "第一章", "章节练习", "练习二"));
        // X2 names bank 练习一 but sits under topic 模拟考试, which is not a practice topic, so it stays
        // out.
        bank.AddQuestion(Row("X2", "单选", "第一章", "模拟考试", "练习一"));
        auto module = bank.Open();

        QuestionList list;
        // The list starts with 20 stale entries, so any entry kept from before would show up in
        // the count.
        list.FQuestions.resize(20);  // a previous practice's list is replaced
        // The shared query is made active before the call, so the next check proves the loader
        // leaves it inactive even when it started active.
        module->OpenQuery("select * from BankTestlib");
        QVERIFY(LoadPracticeBank(*module, list, "练习", "练习一"));
        // The list is the only copy of its rows: the shared query keeps none.
        QVERIFY(!module->Qry.Active());
        QCOMPARE(Ids(list), (QStringList{"S1", "S2", "S3", "M1", "M2", "J1", "J2", "J3", "J4"}));
        VerifyPositions(list);
        // 3 单选 + 2 多选 + 4 判断 = 9 rows, so the last index is 8.
        QCOMPARE(list.FLastIndex, 8);
        // Position 5 is the first 判断, after three 单选 and two 多选.
        QCOMPARE(list.At(5).AskType, QString("判断"));
    }

    // Each name must match only the exact bank name stored, never act as SQL syntax or as a
    // pattern.
    void practiceBankNamesAreValuesNotSql_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << "O'Neil练习";
        QTest::newRow("leading digit and spaces") << "1 号 题库";
        QTest::newRow("like wildcard") << "练习_%";
    }
    void practiceBankNamesAreValuesNotSql() {
        QFETCH(QString, name);
        BankFixture bank;
        bank.AddQuestion(Row("A1", "判断", "第一章", "章节练习", name));
        bank.AddQuestion(Row("A2", "单选", "第一章", "章节练习", name));
        // As a LIKE pattern, "练习_%" would match 练习一, so B1 showing up would reveal pattern
        // matching.
        bank.AddQuestion(Row("B1", "单选", "第一章", "章节练习", "练习一"));
        auto module = bank.Open();
        QuestionList list;
        QVERIFY(LoadPracticeBank(*module, list, "练习", name));
        // A2 is 单选 and A1 is 判断, so type order puts A2 first.
        QCOMPARE(Ids(list), (QStringList{"A2", "A1"}));
    }

    // The bank holds only 填空 and 简答 rows, and no practice query takes either type.
    void practiceBankWithoutQuestionsFails() {
        BankFixture bank;
        bank.AddQuestion(Row("F1", "填空"));
        bank.AddQuestion(Row("F2", "简答"));
        auto module = bank.Open();
        QuestionList list;
        // Three stale entries let the next checks show that a failed load empties the list.
        list.FQuestions.resize(3);
        QVERIFY(!LoadPracticeBank(*module, list, "练习", "练习一"));
        QVERIFY(list.IsEmpty());
        // The list is emptied and FLastIndex goes back to -1, not just left at its old value.
        QCOMPARE(list.FLastIndex, -1);
        // A bank name that matches no row fails the same way.
        QVERIFY(!LoadPracticeBank(*module, list, "练习", "没有这个题库"));
    }

    // The category window: every combination of category and type radio button.
    void categoryQuestions_data() {
        // label is the text BuildCategorySql reports for the choice. ids are the expected AskIDs
        // in load order.
        QTest::addColumn<QString>("category");
        QTest::addColumn<CategoryType>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("ids");
        using T = CategoryType;
        QTest::newRow("单选, category") << "第一章" << T::Single << "单选题" << QStringList{"C1"};
        // An empty category drops the chapter filter, so rows from every chapter that pass the
        // type filter appear.
        QTest::newRow("单选, none") << "" << T::Single << "单选题" << QStringList{"C1", "C4", "Q1"};
        QTest::newRow("判断, category") << "第一章" << T::Judge << "判断题" << QStringList{"C2"};
        QTest::newRow("判断, none") << "" << T::Judge << "判断题" << QStringList{"C2", "C5"};
        // C7 is in subject 02 under topic 专项练习 and still counts, so neither subject nor that topic
        // excludes a row.
        QTest::newRow("多选, category in two subjects")
            << "第一章" << T::Multiple << "多选题" << QStringList{"C3", "C7"};
        QTest::newRow("多选, none") << "" << T::Multiple << "多选题" << QStringList{"C3", "C7"};
        // 图片 selects rows whose IsFiles is "1", whatever their type. C5 with "0" and C6 under 模拟考试
        // stay out.
        QTest::newRow("图片, category") << "第一章" << T::Picture << "图片题" << QStringList{"C3"};
        QTest::newRow("图片, none") << "" << T::Picture << "图片题" << QStringList{"C3", "C4"};
        // With no type chosen, a category gives an empty label and no category gives 全部. Both keep
        // insertion order, not type order.
        QTest::newRow("category alone") << "第一章" << T::None << "" << QStringList{"C1", "C2", "C3", "C7"};
        QTest::newRow("nothing chosen")
            << "" << T::None << "全部" << QStringList{"C1", "C2", "C3", "C4", "C5", "C7", "Q1"};
        QTest::newRow("category with a quote") << "王's章" << T::Single << "单选题" << QStringList{"Q1"};
        // Only C8 is in 第三章 and it is under 模拟考试, so the load finds nothing and must return false.
        QTest::newRow("only outside the practice banks") << "第三章" << T::None << "" << QStringList{};
    }
    void categoryQuestions() {
        QFETCH(QString, category);
        QFETCH(CategoryType, type);
        QFETCH(QString, label);
        QFETCH(QStringList, ids);
        BankFixture bank;
        auto add = [&](const QString& id, const QString& qtype, const QString& section, const QString& isFiles,
                       const QString& topic = "章节练习", const QString& subject = "01") {
            QuestionRow row = Row(id, qtype, section, topic);
            row.IsFiles = isFiles;
            row.Subjects = subject;
            bank.AddQuestion(row);
        };
        add("C1", "单选", "第一章", "");
        add("C2", "判断", "第一章", "");
        add("C3", "多选", "第一章", "1");
        add("C4", "单选", "第二章", "1");
        add("C5", "判断", "第二章", "0");
        // C6 and C8 sit under 模拟考试 and are expected in no case.
        add("C6", "单选", "第一章", "1", "模拟考试");
        add("C7", "多选", "第一章", "", "专项练习", "02");
        add("C8", "单选", "第三章", "1", "模拟考试");
        add("Q1", "单选", "王's章", "");
        auto module = bank.Open();

        const PracticeQuery query = BuildCategorySql(category, type);
        QCOMPARE(query.label, label);
        QuestionList list;
        // The loader returns true exactly when at least one row matched.
        QCOMPARE(LoadCategoryQuestions(*module, list, query), !ids.isEmpty());
        QCOMPARE(Ids(list), ids);
        VerifyPositions(list);
    }

    // The review window: chapter, type and wrong count against one bank.
    void reviewQuestions_data() {
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<ReviewType>("type");
        QTest::addColumn<ReviewCount>("count");
        QTest::addColumn<QStringList>("ids");
        using T = ReviewType;
        using C = ReviewCount;
        // AllChaptersItem() is the chapter value that drops the chapter filter.
        const QString all = AllChaptersItem();
        // A wrong count selects rows whose ErrorNum equals it: Once is 1, Twice is 2, Thrice is 3.
        // MoreThanThrice means 4 or more.
        QTest::newRow("chapter, 单选, once") << "第一章" << T::Single << C::Once << QStringList{"R1"};
        QTest::newRow("chapter, 单选, above three") << "第一章" << T::Single << C::MoreThanThrice << QStringList{"R4"};
        QTest::newRow("chapter, 判断, twice") << "第一章" << T::Judge << C::Twice << QStringList{"R2"};
        QTest::newRow("chapter, 多选, three times") << "第一章" << T::Multiple << C::Thrice << QStringList{"R3"};
        QTest::newRow("chapter, 图片, three times") << "第一章" << T::Picture << C::Thrice << QStringList{"R3"};
        QTest::newRow("chapter, all types, once") << "第一章" << T::All << C::Once << QStringList{"R1"};
        // R3 has exactly 3 errors and stays out. Only R4, with 4, is above three.
        QTest::newRow("exactly three is not above three")
            << "第一章" << T::All << C::MoreThanThrice << QStringList{"R4"};
        // R5 is under topic 模拟考试 yet is included here, so the all-chapters review does not keep to
        // practice topics.
        QTest::newRow("all chapters, all types, once, any bank")
            << all << T::All << C::Once << QStringList{"R1", "R5"};
        QTest::newRow("all chapters, all types, above three")
            << all << T::All << C::MoreThanThrice << QStringList{"R4", "R6"};
        QTest::newRow("all chapters, 单选, once") << all << T::Single << C::Once << QStringList{"R1", "R5"};
        QTest::newRow("all chapters, 判断, twice") << all << T::Judge << C::Twice << QStringList{"R2", "R9"};
        // R8 is the only 多选 row with 2 errors, and it is in 第二章.
        QTest::newRow("all chapters, 多选, twice") << all << T::Multiple << C::Twice << QStringList{"R8"};
        QTest::newRow("all chapters, 图片, above three") << all << T::Picture << C::MoreThanThrice << QStringList{"R6"};
        QTest::newRow("chapter with a quote") << "王's章" << T::All << C::Twice << QStringList{"R9"};
    }
    void reviewQuestions() {
        QFETCH(QString, chapter);
        QFETCH(ReviewType, type);
        QFETCH(ReviewCount, count);
        QFETCH(QStringList, ids);
        BankFixture bank;
        auto add = [&](const QString& id, const QString& qtype, const QString& section, qint64 errors,
                       const QString& isFiles = "", const QString& topic = "章节练习") {
            QuestionRow row = Row(id, qtype, section, topic);
            row.ErrorNum = errors;
            row.IsFiles = isFiles;
            bank.AddQuestion(row);
        };
        add("R1", "单选", "第一章", 1);
        add("R2", "判断", "第一章", 2);
        add("R3", "多选", "第一章", 3, "1");
        add("R4", "单选", "第一章", 4);
        add("R5", "单选", "第二章", 1, "", "模拟考试");
        add("R6", "判断", "第二章", 5, "1");
        // R7 has no wrong answers and is expected in no case.
        add("R7", "单选", "第一章", 0);
        add("R8", "多选", "第二章", 2);
        add("R9", "判断", "王's章", 2);
        auto module = bank.Open();

        QuestionList list;
        // Every data row expects at least one match, so the load must succeed.
        QVERIFY(LoadReviewQuestions(*module, list, chapter, type, count));
        QCOMPARE(Ids(list), ids);
        VerifyPositions(list);
    }

    // The list is replaced only when the review found something.
    void reviewWithoutMatchLeavesListAlone() {
        BankFixture bank;
        QuestionRow row = Row("R1", "单选");
        row.ErrorNum = 1;
        bank.AddQuestion(row);
        bank.AddQuestion(Row("P1", "判断"));
        auto module = bank.Open();

        QuestionList list;
        // The practice load gives R1 (单选), then P1 (判断), at positions 0 and 1.
        QVERIFY(LoadPracticeBank(*module, list, "练习", "练习一"));
        // A nonzero current index lets the checks below show a failed review does not reset it.
        list.FCurrentIndex = 1;
        // No row has 2 errors.
        QVERIFY(!LoadReviewQuestions(*module, list, AllChaptersItem(), ReviewType::All, ReviewCount::Twice));
        // No row is in 第二章.
        QVERIFY(!LoadReviewQuestions(*module, list, "第二章", ReviewType::Single, ReviewCount::Once));
        QCOMPARE(Ids(list), (QStringList{"R1", "P1"}));
        QCOMPARE(list.FCurrentIndex, 1);
        QCOMPARE(list.FLastIndex, 1);
    }

    // A score that is not a number fails every loader as a database error.
    void badScoreFailsTheLoad() {
        BankFixture bank;
        QuestionRow row = Row("S1", "单选");
        row.TitleValue = "abc";
        // One error lets the Once review reach this row too, so all three loaders read its score.
        row.ErrorNum = 1;
        bank.AddQuestion(row);
        auto module = bank.Open();
        QuestionList list;
        QVERIFY_THROWS_EXCEPTION(DbError, LoadPracticeBank(*module, list, "练习", "练习一"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 LoadCategoryQuestions(*module, list, BuildCategorySql("", CategoryType::None)));
        QVERIFY_THROWS_EXCEPTION(
            DbError, LoadReviewQuestions(*module, list, AllChaptersItem(), ReviewType::All, ReviewCount::Once));
    }
    // One name per practice bank, in the order of the kinds of bank: a name
    // under two kinds keeps the place of its first; other banks stay out.
    void practiceBankNamesOncePerName() {
        BankFixture bank;
        // Topics carry a numeric prefix, and names follow topic order. 1章节练习 gives 甲 first, then
        // 2章节练习 adds 乙 while its 甲 is already listed. 丙 under 模拟考试 is left out.
        bank.AddQuestion(Row("A", "单选", "第一章", "2章节练习", "乙"));
        bank.AddQuestion(Row("B", "单选", "第一章", "1章节练习", "甲"));
        bank.AddQuestion(Row("C", "单选", "第二章", "3模拟练习", "甲"));
        bank.AddQuestion(Row("D", "单选", "第二章", "2章节练习", "甲"));
        bank.AddQuestion(Row("E", "单选", "第三章", "模拟考试", "丙"));
        auto module = bank.Open();
        QCOMPARE(PracticeBankNames(*module), (QStringList{"甲", "乙"}));
    }

    // The question's FileExt says what its BankTestPic row holds; whatever
    // cannot be read leaves the question without media.
    void questionMedia_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("row");  // "media", "null" (a row without media), "none" or "no table"
        QTest::addColumn<QuestionMedia::Kind>("kind");
        QTest::newRow("picture") << ".jpg" << "media" << QuestionMedia::Kind::Picture;
        QTest::newRow("movie") << ".swf" << "media" << QuestionMedia::Kind::Movie;
        // Only .jpg and .swf map to a kind; any other extension gives None.
        QTest::newRow("other extension") << ".gif" << "media" << QuestionMedia::Kind::None;
        QTest::newRow("no extension") << "" << "media" << QuestionMedia::Kind::None;
        QTest::newRow("no row") << ".jpg" << "none" << QuestionMedia::Kind::None;
        QTest::newRow("null media") << ".swf" << "null" << QuestionMedia::Kind::None;
        QTest::newRow("no media table") << ".jpg" << "no table" << QuestionMedia::Kind::None;
    }
    void questionMedia() {
        QFETCH(QString, extension);
        QFETCH(QString, row);
        QFETCH(QuestionMedia::Kind, kind);
        BankFixture bank;
        // The fixture's bank already holds a BankTestPic table, since the "no table" case drops
        // it. The "none" case adds no row.
        if (row == "media")
            bank.Insert("BankTestPic", {{"TitleID", "Q1"}, {"TitlePic", QByteArray("media bytes")}});
        else if (row == "null")
            bank.Exec("insert into BankTestPic (TitleID) values ('Q1')");
        else if (row == "no table")
            bank.Exec("drop table BankTestPic");
        auto module = bank.Open();
        AAskInfo record;
        record.AskID = "Q1";
        record.FileExt = extension;
        const QuestionMedia media = ReadQuestionMedia(*module, record);
        QCOMPARE(media.kind, kind);
        // Whenever the kind is None the bytes must be empty, even for .gif, where a row with bytes
        // exists.
        QCOMPARE(media.bytes, kind == QuestionMedia::Kind::None ? QByteArray() : QByteArray("media bytes"));
    }
};

// The test needs no GUI application. The moc include is required because a Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestLoaders)
#include "tst_loaders.moc"
