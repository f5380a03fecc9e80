#include "BankFixture.h"
#include "lists/QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QtTest>

namespace {
QuestionRow Row(const QString& id, const QString& type, const QString& value = "1") {
    QuestionRow row;
    row.TitleID = id;
    row.QuestionTypes = type;
    row.TitleValue = value;
    return row;
}
}  // namespace

class TestQuestionList : public QObject {
    Q_OBJECT

private slots:
    // Several queries fill one list; positions count across them.
    void loadAcrossQueries() {
        BankFixture bank;
        bank.AddQuestion(Row("S1", "单选", "0.5"));
        bank.AddQuestion(Row("J1", "判断"));
        bank.AddQuestion(Row("S2", "单选"));
        bank.AddQuestion(Row("J2", "判断"));
        bank.AddQuestion(Row("J3", "判断", "2"));
        bank.Insert("BankTestlib", {{"TitleID", "N1"}, {"QuestionTypes", "单选"}, {"TitleValue", "1"}});
        auto module = bank.Open();

        QuestionList list;
        list.FQuestions.resize(7);  // whatever was loaded before is replaced
        list.Clear();
        for (const char* type : {"单选", "多选", "判断"})
            list.AppendQuery(*module, "select * from BankTestlib where QuestionTypes=? order by rowid",
                             {QString::fromUtf8(type)});
        list.FinishLoad();

        QCOMPARE(list.Count(), 6);
        QCOMPARE(list.FLastIndex, 5);
        QStringList ids;
        for (int i = 0; i < list.Count(); ++i) {
            QCOMPARE(list.At(i).ID, i);
            ids << list.At(i).AskID;
        }
        QCOMPARE(ids, (QStringList{"S1", "S2", "N1", "J1", "J2", "J3"}));
        QCOMPARE(list.At(0).AskValue, 0.5);
        QCOMPARE(list.At(5).AskValue, 2.0);
        QCOMPARE(list.FCurrentQuestion, &list.At(5));
        // Null text fields are copied as empty text; a new record is unanswered.
        const AAskInfo& sparse = list.At(2);
        QCOMPARE(sparse.AskTitle, QString());
        QCOMPARE(sparse.FileExt, QString());
        QCOMPARE(sparse.AskAnswer, QString());
        QCOMPARE(sparse.IsError, QString("N"));
        QCOMPARE(sparse.ARow, 0);
        QVERIFY(sparse.ACellID.isEmpty());

        // A limit takes only the first rows of a query.
        list.Clear();
        list.AppendQuery(*module, "select * from BankTestlib where QuestionTypes='判断'", {}, 2);
        list.FinishLoad();
        QCOMPARE(list.FLastIndex, 1);
        QCOMPARE(list.At(0).ID, 0);
    }

    void valueThatIsNotANumberFailsTheLoad_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("loads");
        QTest::newRow("point") << "zh_CN" << "0.5" << true;
        QTest::newRow("point in a comma locale") << "de_DE" << "0.5" << true;
        QTest::newRow("comma in a comma locale") << "de_DE" << "0,5" << true;
        QTest::newRow("letters") << "zh_CN" << "abc" << false;
        QTest::newRow("empty") << "zh_CN" << "" << false;
    }
    void valueThatIsNotANumberFailsTheLoad() {
        QFETCH(QString, locale);
        QFETCH(QString, value);
        QFETCH(bool, loads);
        BankFixture bank;
        bank.AddQuestion(Row("A", "单选"));
        bank.AddQuestion(Row("B", "单选", value));
        auto module = bank.Open();
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        QuestionList list;
        bool failed = false;
        try {
            list.AppendQuery(*module, "select * from BankTestlib", {});
        } catch (const DbError&) {
            failed = true;
        }
        QLocale::setDefault(saved);
        QCOMPARE(failed, !loads);
        if (loads)
            QCOMPARE(list.At(1).AskValue, 0.5);
    }

    void verdictRule_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("isError");
        QTest::addColumn<QString>("stored");
        QTest::newRow("right") << QStringList{"AB"} << "N" << "AB";
        QTest::newRow("wrong") << QStringList{"A"} << "Y" << "A";
        QTest::newRow("wrong, then cleared") << QStringList{"A", ""} << "Y" << "";
        QTest::newRow("wrong, then right") << QStringList{"A", "AB"} << "N" << "AB";
        QTest::newRow("never answered") << QStringList{} << "N" << "";
        QTest::newRow("cleared only") << QStringList{""} << "N" << "";
    }
    void verdictRule() {
        QFETCH(QStringList, answers);
        QFETCH(QString, isError);
        QFETCH(QString, stored);
        AAskInfo record;
        record.RightAnswer = "AB";
        for (const QString& answer : answers)
            record.StoreAnswer(answer);
        QCOMPARE(record.IsError, isError);
        QCOMPARE(record.AskAnswer, stored);
    }
};

QTEST_GUILESS_MAIN(TestQuestionList)
#include "tst_questionlist.moc"
