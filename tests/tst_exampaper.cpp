// The mock-exam composition, the sixteen random orders and the paper built
// from them.
#include "BankFixture.h"
#include "lists/ExamPaper.h"
#include "lists/QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QtTest>

namespace {
// Only TitleID and the type are set; every other field keeps QuestionRow's default.
QuestionRow Question(const QString& id, const QString& type) {
    QuestionRow row;
    row.TitleID = id;
    row.QuestionTypes = type;
    return row;
}

// The AskID of each record in paper order, compared below with the bank's TitleIDs.
QStringList Ids(const QuestionList& list) {
    QStringList ids;
    for (const AAskInfo& record : list.FQuestions)
        ids << record.AskID;
    return ids;
}
}  // namespace

class TestExamPaper : public QObject {
    Q_OBJECT

private slots:
    // The counts are read from text. Blanks around a whole number are accepted, while a fraction,
    // an empty text or a missing TitleTypeValue row throws DbError. ExamTime is given in minutes
    // and read back in seconds, 90 giving 5400 and 0 giving 0. A TheProblem that is not a number
    // changes none of the counts.
    void composition_data() {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QList<int>>("counts");  // radio, judge, multi, seconds
        const QVariantMap usual{{"RadioNum", "60"}, {"JudgeNum", "20"}, {"MultiSelectNum", "20"},
                                {"TheProblem", "0"},  {"ExamTime", 90},    {"RadioValue", "1"}};
        QTest::newRow("90 minutes") << usual << true << QList<int>{60, 20, 20, 5400};
        QVariantMap spaced = usual;
        spaced["JudgeNum"] = " 5 ";
        spaced["ExamTime"] = 0;
        QTest::newRow("blanks around a count, no time") << spaced << true << QList<int>{60, 5, 20, 0};
        QVariantMap problem = usual;
        problem["TheProblem"] = "无";
        QTest::newRow("TheProblem is not used") << problem << true << QList<int>{60, 20, 20, 5400};
        QVariantMap fraction = usual;
        fraction["RadioNum"] = "6.5";
        QTest::newRow("fraction") << fraction << false << QList<int>{};
        QVariantMap empty = usual;
        empty["MultiSelectNum"] = "";
        QTest::newRow("empty count") << empty << false << QList<int>{};
        QTest::newRow("no settings row") << QVariantMap() << false << QList<int>{};
    }
    void composition() {
        QFETCH(QVariantMap, row);
        QFETCH(bool, readable);
        QFETCH(QList<int>, counts);
        BankFixture bank;
        if (!row.isEmpty())
            bank.Insert("TitleTypeValue", row);
        auto module = bank.Open();
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(DbError, ReadExamComposition(*module));
            return;
        }
        const TQuesNumInfo info = ReadExamComposition(*module);
        QCOMPARE((QList<int>{info.RadioNum, info.JudgeNum, info.MultiSelectNum, info.ExamTime}), counts);
        QCOMPARE(info.RadioValue, QString("1"));
    }

    // More wanted than the bank holds: all of them; none of a type the bank lacks.
    void paperTakesWhatTheBankHas() {
        BankFixture bank;
        for (int i = 0; i < 40; ++i)
            bank.AddQuestion(Question(QString("M%1").arg(i), "多选"));
        for (int i = 0; i < 50; ++i)
            bank.AddQuestion(Question(QString("S%1").arg(i), "单选"));
        auto module = bank.Open();
        QuestionList list;
        // This record is left over from an earlier paper. The build must drop it, since the list
        // ends with exactly 70 records numbered from 0.
        list.FQuestions.push_back(AAskInfo());  // left over from an earlier exam
        TQuesNumInfo info;
        info.RadioNum = 60;
        info.MultiSelectNum = 20;
        info.JudgeNum = 20;
        int draws = 0;
        // The order callback is asked once per question type, even for true/false, of which the
        // bank holds none: 3 draws.
        QVERIFY(BuildExamPaper(*module, info, list, [&] {
            ++draws;
            return RandomOrderClause();
        }));
        QCOMPARE(draws, 3);  // a fresh order for each type
        // 50 singles, all the bank has of the 60 wanted, plus 20 of the 40 multiple-choice
        // questions; there are no true/false questions.
        QCOMPARE(list.Count(), 70);
        QCOMPARE(list.FLastIndex, 69);
        // Singles come first, then multiple choice. Each record starts unanswered and not wrong,
        // with no card cell yet and an ID equal to its place.
        for (int i = 0; i < list.Count(); ++i) {
            const AAskInfo& record = list.At(i);
            QCOMPARE(record.ID, i);
            QCOMPARE(record.AskType, QString(i < 50 ? "单选" : "多选"));
            QVERIFY(record.AskAnswer.isEmpty() && record.ACellID.isEmpty());
            QCOMPARE(record.IsError, QString("N"));
            QCOMPARE(record.ARow + record.ACol, 0);
        }
    }

    // With no positive count there is nothing to draw, although the bank holds one question of
    // each type. The build reports failure and leaves the list empty with FLastIndex at -1.
    void emptyPaperFails_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("all 0") << QList<int>{0, 0, 0};
        QTest::newRow("negative") << QList<int>{-3, -1, -2};
    }
    void emptyPaperFails() {
        QFETCH(QList<int>, counts);
        BankFixture bank;
        bank.AddQuestion(Question("S1", "单选"));
        bank.AddQuestion(Question("M1", "多选"));
        bank.AddQuestion(Question("J1", "判断"));
        auto module = bank.Open();
        QuestionList list;
        TQuesNumInfo info;
        info.RadioNum = counts[0];
        info.MultiSelectNum = counts[1];
        info.JudgeNum = counts[2];
        QVERIFY(!BuildExamPaper(*module, info, list));
        QVERIFY(list.IsEmpty());
        QCOMPARE(list.FLastIndex, -1);
    }

    // A TitleValue that is not a number, or a missing question table, makes the build throw
    // DbError instead of returning false.
    void badRowsFail_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("points not a number") << "update BankTestlib set TitleValue='一分' where TitleID='J1'";
        QTest::newRow("no question table") << "drop table BankTestlib";
    }
    void badRowsFail() {
        QFETCH(QString, damage);
        BankFixture bank;
        bank.AddQuestion(Question("S1", "单选"));
        bank.AddQuestion(Question("J1", "判断"));
        bank.Exec(damage);
        auto module = bank.Open();
        QuestionList list;
        TQuesNumInfo info;
        info.RadioNum = info.JudgeNum = 5;
        QVERIFY_THROWS_EXCEPTION(DbError, BuildExamPaper(*module, info, list));
    }

    // Each outcome runs on the bank and takes the rows its order puts first.
    // Q1 and Q4 share a title, so the keys after Titles decide between them.
    void everyOrder_data() {
        // The bank holds Q3, Q1, Q4, Q2 in insertion order, the "database order" of outcome 6. Q1
        // and Q4 both have title T1, so ordering by Titles alone, or by Titles and then the equal
        // QuestionTypes, leaves their order open. A trailing DESC binds only to the last key:
        // "Titles,TitleID DESC" puts Q4 before Q1 within T1, and "Titles,TitleAnalysis DESC" puts
        // Q1 (A2) before Q4 (A1).
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<bool>("eitherOrder");  // the clause leaves a tie undecided
        const QList<std::tuple<const char*, QStringList, bool>> rows{
            {"Titles", {"Q1", "Q4"}, true},
            {"TitleItems", {"Q3", "Q4"}, false},
            {"TitleID", {"Q1", "Q2"}, false},
            {"Titles,QuestionTypes", {"Q1", "Q4"}, true},
            {"Titles,TitleID", {"Q1", "Q4"}, false},
            {"database order", {"Q3", "Q1"}, false},
            {"TitleAnalysis", {"Q4", "Q1"}, false},
            {"Titles,TitleAnalysis", {"Q4", "Q1"}, false},
            {"TitleAnswer", {"Q4", "Q2"}, false},
            {"Titles DESC", {"Q2", "Q3"}, false},
            {"TitleItems DESC", {"Q2", "Q1"}, false},
            {"TitleID DESC", {"Q4", "Q3"}, false},
            {"Titles,QuestionTypes DESC", {"Q1", "Q4"}, true},
            {"Titles,TitleID DESC", {"Q4", "Q1"}, false},
            {"TitleAnalysis DESC", {"Q3", "Q2"}, false},
            {"Titles,TitleAnalysis DESC", {"Q1", "Q4"}, false},
        };
        for (int i = 0; i < rows.size(); ++i)
            QTest::addRow("%d %s", i + 1, std::get<0>(rows[i])) << i + 1 << std::get<1>(rows[i]) << std::get<2>(rows[i]);
    }
    void everyOrder() {
        QFETCH(int, outcome);
        QFETCH(QStringList, first);
        QFETCH(bool, eitherOrder);
        // There are sixteen suffixes, and the empty one is outcome 6.
        QCOMPARE(ExamOrderSuffixes().size(), 16);
        BankFixture bank;
        // TitleID, Titles, TitleItems, TitleAnalysis, TitleAnswer, in database order.
        const QList<QStringList> rows{{"Q3", "T2", "I1", "A4", "C"},
                                      {"Q1", "T1", "I3", "A2", "D"},
                                      {"Q4", "T1", "I2", "A1", "A"},
                                      {"Q2", "T3", "I4", "A3", "B"}};
        for (const QStringList& values : rows) {
            QuestionRow row = Question(values[0], "单选");
            row.Titles = values[1];
            row.TitleItems = values[2];
            row.TitleAnalysis = values[3];
            row.TitleAnswer = values[4];
            bank.AddQuestion(row);
        }
        bank.AddQuestion(Question("J1", "判断"));
        auto module = bank.Open();
        QuestionList list;
        TQuesNumInfo info;
        // Two singles are drawn in the order under test. J1, the only true/false question, always
        // comes last.
        info.RadioNum = 2;
        info.JudgeNum = 1;
        const QString suffix = ExamOrderSuffixes()[outcome - 1];
        QCOMPARE(suffix.isEmpty(), outcome == 6);
        for (int round = 0; round < 2; ++round) {  // the same order twice gives the same paper
            // Building twice into the same list also shows that a rebuild replaces the earlier
            // paper rather than adding to it.
            QVERIFY(BuildExamPaper(*module, info, list, [&] { return suffix; }));
            QStringList ids = Ids(list);
            QCOMPARE(ids.takeLast(), QString("J1"));
            if (eitherOrder)
                ids.sort();
            QCOMPARE(ids, first);
        }
    }

    // 16,000 draws: every order about 1,000 times, and no draw leaning on the
    // one before. Both bounds sit many standard deviations out, so a fair
    // generator never fails them; a generator reseeded from a clock repeats
    // itself and fails the second by far.
    void drawsAreUniformAndIndependent() {
        const QStringList& suffixes = ExamOrderSuffixes();
        constexpr int draws = 16000;
        std::array<int, 16> counts{};
        std::array<int, 256> pairs{};
        int previous = -1;
        for (int i = 0; i < draws; ++i) {
            // Each draw must be one of the sixteen suffixes, or indexOf gives -1. pairs counts
            // each (previous, next) pair in a 16 by 16 table at previous * 16 + outcome.
            const int outcome = int(suffixes.indexOf(RandomOrderClause()));
            QVERIFY(outcome >= 0);
            ++counts[size_t(outcome)];
            if (previous >= 0)
                ++pairs[size_t(previous * 16 + outcome)];
            previous = outcome;
        }
        auto chiSquare = [](const auto& observed, double expected) {
            double sum = 0;
            for (int count : observed)
                sum += (count - expected) * (count - expected) / expected;
            return sum;
        };
        // 15 degrees of freedom: mean 15, standard deviation 5.5.
        const double single = chiSquare(counts, draws / 16.0);
        QVERIFY2(single < 80, qPrintable(QString::number(single)));
        // 255 degrees of freedom: mean 255, standard deviation 22.6.
        const double pair = chiSquare(pairs, (draws - 1) / 256.0);
        QVERIFY2(pair < 480, qPrintable(QString::number(pair)));
    }
};

QTEST_GUILESS_MAIN(TestExamPaper)
#include "tst_exampaper.moc"
