/*
 * Tests how QuestionList loads question records from a BankFixture database, how TextPool stores
 * decoded strings, how scores are parsed under different default locales, and the rule AAskInfo
 * follows when storing an answer. Most tests build their own bank, open a module from it, fill a
 * list with one or more AppendQuery calls and then call FinishLoad. Results are checked against
 * fixed values, or against the module's own query reading the same rows. The locale test changes
 * the process-wide default locale and restores it before comparing anything.
 */
#include "BankFixture.h"
#include "common/PubClass.h"
#include "lists/QuestionList.h"
#include "lists/TextPool.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QtTest>

namespace {
// Sets only the ID, type and score. The score defaults to "1", so a row built without one loads
// with AskValue 1.0.
QuestionRow Row(const QString& id, const QString& type, const QString& value = "1") {
    QuestionRow row;
    row.TitleID = id;
    row.QuestionTypes = type;
    row.TitleValue = value;
    return row;
}
}  // namespace

// Each slot makes its own fixture, list or pool, so the slots share no data.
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
        // Inserted directly with three columns, so every other text field is null. Its type sorts
        // it third, which makes it the sparse record checked at index 2.
        bank.Insert("BankTestlib", {{"TitleID", "N1"}, {"QuestionTypes", "单选"}, {"TitleValue", "1"}});
        auto module = bank.Open();

        QuestionList list;
        // Pre-sized to 7 so the test can show that Clear empties the list. A count of 6 later
        // proves that none of the old entries survive.
        list.FQuestions.resize(7);  // whatever was loaded before is replaced
        list.Clear();
        // No row has the middle type, so its query adds nothing. Positions carry on across the
        // calls: S1, S2 and N1 take 0 to 2, and J1 to J3 take 3 to 5.
        for (const char* type : {"单选", "多选", "判断"})
            list.AppendQuery(*module, "select * from BankTestlib where QuestionTypes=? order by rowid",
                             {QString::fromUtf8(type)});
        list.FinishLoad();

        QCOMPARE(list.Count(), 6);
        // After FinishLoad, FLastIndex is Count() minus one.
        QCOMPARE(list.FLastIndex, 5);
        QStringList ids;
        for (int i = 0; i < list.Count(); ++i) {
            QCOMPARE(list.At(i).ID, i);
            ids << list.At(i).AskID;
        }
        QCOMPARE(ids, (QStringList{"S1", "S2", "N1", "J1", "J2", "J3"}));
        QCOMPARE(list.At(0).AskValue, 0.5);
        QCOMPARE(list.At(5).AskValue, 2.0);
        // FinishLoad leaves FCurrentQuestion pointing at the last record.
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
        // Three rows match but the limit is 2, so FLastIndex is 1. After Clear, IDs start again at
        // 0.
        list.AppendQuery(*module, "select * from BankTestlib where QuestionTypes='判断'", {}, 2);
        list.FinishLoad();
        QCOMPARE(list.FLastIndex, 1);
        QCOMPARE(list.At(0).ID, 0);
    }

    // A record holds what the shared query would read from the same row,
    // whatever type the bank stored the value as.
    void fieldsReadAsTheSharedQueryReadsThem_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // Each data row swaps one field of the middle question for a value of another type or
        // shape.
        QTest::newRow("integer key") << "TitleID" << QVariant(qint64(42));
        QTest::newRow("real key") << "TitleID" << QVariant(5.0);
        QTest::newRow("real score") << "TitleValue" << QVariant(1.25);
        QTest::newRow("integer score") << "TitleValue" << QVariant(qint64(3));
        QTest::newRow("blob title") << "Titles" << QVariant(QByteArray("题目"));
        QTest::newRow("invalid UTF-8 title") << "Titles" << QVariant(QByteArray("a\xff\xe4\xb8"));
        QTest::newRow("title with a byte-order mark") << "Titles" << QVariant(QByteArray("\xef\xbb\xbf题"));
        QTest::newRow("null options") << "TitleItems" << QVariant();
        QTest::newRow("empty answer") << "TitleAnswer" << QVariant(QString(""));
        QTest::newRow("long explanation") << "TitleAnalysis" << QVariant(QString(20000, QChar(0x89e3)));
        QTest::newRow("integer type") << "QuestionTypes" << QVariant(qint64(1));
        QTest::newRow("blob media kind") << "FilesExt" << QVariant(QByteArray(".jpg"));
    }
    void fieldsReadAsTheSharedQueryReadsThem() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        BankFixture bank;
        // Columns without a declared type, as a bank made elsewhere may have
        // them, keep each value as the type it was stored as.
        bank.Exec("drop table BankTestlib");
        bank.Exec("create table BankTestlib (TitleID, Titles, TitleItems, QuestionTypes, TitleValue, TitleAnswer, "
                  "TitleAnalysis, FilesExt, IsFiles, TopicTypes, ExamName, Sections, Subjects, ErrorNum, ErrorTitle)");
        // Neighbours on both sides, since the texts of a list share storage.
        bank.AddQuestion(Row("before", "单选"));
        QVariantMap row{{"TitleID", "Q"},       {"Titles", "题目"},   {"TitleItems", "甲|乙"}, {"QuestionTypes", "单选"},
                        {"TitleValue", "1"},    {"TitleAnswer", "A"}, {"TitleAnalysis", "解析"}, {"FilesExt", ".swf"}};
        // Overwrites just the field under test and keeps the defaults for the rest.
        row[field] = value;
        bank.Insert("BankTestlib", row);
        bank.AddQuestion(Row("after", "判断"));
        auto module = bank.Open();

        const QString sql = "select * from BankTestlib order by rowid";
        QuestionList list;
        list.AppendQuery(*module, sql, {});
        list.FinishLoad();
        // Runs the same SQL through the module's shared query, Qry. The loop then steps through it
        // in parallel with the list.
        module->OpenQuery(sql);
        QCOMPARE(list.Count(), module->Qry.RecordCount());
        for (const AAskInfo& record : list.FQuestions) {
            auto text = [&](const char* name) { return module->Qry.FieldByName(name).AsString(); };
            QCOMPARE(record.AskID, text("TitleID"));
            QCOMPARE(record.AskTitle, text("Titles"));
            QCOMPARE(record.AskItem, text("TitleItems"));
            QCOMPARE(record.AskType, text("QuestionTypes"));
            QCOMPARE(record.RightAnswer, text("TitleAnswer"));
            QCOMPARE(record.AskAnswerKey, text("TitleAnalysis"));
            QCOMPARE(record.FileExt, text("FilesExt"));
            double score = 0;
            // The list's score must match TextToFloat applied to the query's text. For example, an
            // integer 3 is read as "3" and gives 3.0.
            QVERIFY(TextToFloat(text("TitleValue"), &score));
            QCOMPARE(record.AskValue, score);
            // Advances the shared query so each record is paired with the row at the same
            // position.
            module->Qry.Next();
        }
    }

    // The texts of a list share blocks of storage, yet each must behave as a
    // string of its own: terminated, changed without touching its neighbours,
    // and valid for as long as someone holds it.
    void pooledTextsAreStringsOfTheirOwn() {
        // A mix of short, long, empty and odd byte inputs. Each one is compared with
        // QString::fromUtf8 of the same bytes, so the pool has to decode exactly as fromUtf8 does.
        const QList<QByteArray> sources{"第一题的题干", "\xef\xbb\xbf带字节序标记", "ab\xe4\xb8", "\xad续",
                                        "emoji \xf0\x9f\x98\x80", QByteArray(10000, 'x'), "", "末"};
        TextPool pool;
        QList<QString> texts;
        for (const QByteArray& source : sources)
            texts << pool.FromUtf8(source);
        for (int i = 0; i < sources.size(); ++i) {
            QCOMPARE(texts[i], QString::fromUtf8(sources[i]));
            // The code unit at index size() must be zero, so each text is terminated even though
            // its storage is shared.
            QCOMPARE(texts[i].utf16()[texts[i].size()], u'\0');
        }
        // A null byte view gives a null QString, not just an empty one.
        QVERIFY(pool.FromUtf8(QByteArrayView()).isNull());

        // Appending to a copy and writing into texts[3] must each detach. Texts 0, 1 and 4 must
        // stay unchanged.
        QString grown = texts[0];
        grown += "，补充";
        texts[3][0] = u'改';
        texts[3].append("……");
        QCOMPARE(texts[0], QString::fromUtf8(sources[0]));
        QCOMPARE(texts[1], QString::fromUtf8(sources[1]));
        QCOMPARE(texts[4], QString::fromUtf8(sources[4]));
        QCOMPARE(grown, QString::fromUtf8(sources[0]) + "，补充");

        // More distinct values than are shared still read right.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(pool.Shared(QByteArray::number(i % 100)), QString::number(i % 100));

        // The kept copy has to outlive both the list and pool.Clear(). The second pool then
        // allocates heavily so that it would overwrite any memory the first pool handed back.
        const QString kept = texts[1];
        texts.clear();
        pool.Clear();
        TextPool other;  // takes the freed memory, if any was freed
        for (int i = 0; i < 1000; ++i)
            other.FromUtf8("覆盖覆盖覆盖覆盖");
        QCOMPARE(kept, QString::fromUtf8(sources[1]));
    }

    // A decimal point loads in any locale, but a comma only under a locale that uses one. Letters
    // and empty text both fail.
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
        // Only the second row carries the value under test, so a failure can only come from it.
        bank.AddQuestion(Row("B", "单选", value));
        auto module = bank.Open();
        // Captures the current default before changing it. It is restored before QCOMPARE, which
        // returns early when a comparison fails.
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        QuestionList list;
        bool failed = false;
        try {
            // AppendQuery reports the failed load by throwing DbError. At(1) can be read without
            // calling FinishLoad.
            list.AppendQuery(*module, "select * from BankTestlib", {});
        } catch (const DbError&) {
            failed = true;
        }
        QLocale::setDefault(saved);
        QCOMPARE(failed, !loads);
        if (loads)
            QCOMPARE(list.At(1).AskValue, 0.5);
    }

    // Each case applies a sequence of answers against the right answer "AB". A wrong answer sets
    // IsError to "Y", and clearing the answer leaves it "Y". A later right answer sets it back to
    // "N". Clearing alone never sets it.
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
        // A new record starts with IsError "N", as the never-answered case shows.
        AAskInfo record;
        record.RightAnswer = "AB";
        for (const QString& answer : answers)
            record.StoreAnswer(answer);
        QCOMPARE(record.IsError, isError);
        QCOMPARE(record.AskAnswer, stored);
    }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(TestQuestionList)
#include "tst_questionlist.moc"
