#include "BankFixture.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QFile>
#include <QtTest>
#include <future>

namespace {
QuestionRow Question(const QString& id, qint64 errors = 0) {
    QuestionRow row;
    row.TitleID = id;
    row.ErrorNum = errors;
    return row;
}

QList<qint64> ErrorCounts(Tdm& module) {
    module.OpenQuery("select ErrorNum from BankTestlib order by rowid");
    QList<qint64> counts;
    for (int i = 0; i < module.Qry.RecordCount(); ++i, module.Qry.Next())
        counts << module.Qry.FieldByName("ErrorNum").AsInteger();
    return counts;
}

KeyedUpdate Marks(const QStringList& keys, qint64 errorNum) {
    KeyedUpdate update{"BankTestlib", "TitleID", false, {}};
    for (const QString& key : keys)
        update.rows.push_back({key, {{"ErrorNum", errorNum}, {"ErrorTitle", "Y"}}});
    return update;
}
}  // namespace

class TestStore : public QObject {
    Q_OBJECT

private slots:
    void defaultBankFolderIsTheExecutables() {
        Tdm module;
        QCOMPARE(QFileInfo(module.BankPath()).absolutePath(), QCoreApplication::applicationDirPath());
        QCOMPARE(QFileInfo(module.BankPath()).fileName(), QString("QuestionDB.dll"));
    }

    void readingRows() {
        BankFixture bank;
        bank.AddQuestion(Question("Q1", 2));
        bank.AddQuestion(Question("Q2"));
        bank.Insert("VerInfo", {{"Name", "练习一"}, {"Ver", QVariant()}});
        auto module = bank.Open();

        module->OpenTable("BankTestlib");
        QCOMPARE(module->Tab.RecordCount(), 2);
        QCOMPARE(module->Tab.FieldByName("TitleID").AsString(), QString("Q1"));
        QCOMPARE(module->Tab.FieldByName("errornum").AsInteger(), 2);  // names are case-insensitive
        module->Tab.SetRecNo(2);
        QCOMPARE(module->Tab.FieldByName("TitleID").AsString(), QString("Q2"));
        module->Tab.Next();
        QVERIFY(module->Tab.Eof());
        QVERIFY_THROWS_EXCEPTION(DbError, module->Tab.SetRecNo(3));
        QVERIFY_THROWS_EXCEPTION(DbError, module->Tab.FieldByName("NoSuchField"));

        // Null reads as empty text, 0 and no bytes.
        module->OpenTable("VerInfo");
        const Field ver = module->Tab.FieldByName("Ver");
        QVERIFY(ver.IsNull());
        QCOMPARE(ver.AsString(), QString());
        QCOMPARE(ver.AsInteger(), 0);
        QVERIFY(ver.AsBytes().isEmpty());

        // An empty result reads the same empty values.
        module->OpenTable("LXInfo");
        QVERIFY(module->Tab.IsEmpty());
        QVERIFY(module->Tab.FieldByName("Phone").IsNull());
        QCOMPARE(module->Tab.FieldByName("Phone").AsString(), QString());
        QCOMPARE(module->Tab.FieldByName("Phone").AsInteger(), 0);

        // A text that is not a whole number fails to read as one.
        module->OpenQuery("select 'abc' as RadioNum");
        QVERIFY_THROWS_EXCEPTION(DbError, module->Qry.FieldByName("RadioNum").AsInteger());
        QVERIFY_THROWS_EXCEPTION(DbError, module->OpenQuery("select * from NoSuchTable"));
        QVERIFY_THROWS_EXCEPTION(DbError, module->OpenTable("NoSuchTable"));
    }

    void parameters() {
        BankFixture bank;
        bank.AddQuestion(Question("Q1", 1));
        bank.AddQuestion(Question("Q2", 2));
        bank.AddQuestion(Question("Q3", 2));
        QuestionRow quoted = Question("Q4");
        quoted.ExamName = "O'Brien 练习";
        bank.AddQuestion(quoted);
        auto module = bank.Open();

        module->OpenQuery("select * from BankTestlib where ErrorNum=:1", SqlParams::Named("1", 2));
        QCOMPARE(module->Qry.RecordCount(), 2);
        module->OpenQuery("select * from BankTestlib where ErrorNum>:1", SqlParams::Named("1", 1));
        QCOMPARE(module->Qry.RecordCount(), 2);

        // A bound value with a quote selects its rows like any other value.
        module->OpenQuery("select TitleID from BankTestlib where ExamName=?", {QString("O'Brien 练习")});
        QCOMPARE(module->Qry.RecordCount(), 1);
        QCOMPARE(module->Qry.FieldByName("TitleID").AsString(), QString("Q4"));
    }

    void updateBatches_data() {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("with key index") << true;
        QTest::newRow("without key index") << false;
    }
    void updateBatches() {
        QFETCH(bool, indexed);
        BankFixture bank(indexed);
        for (int i = 1; i <= 5; ++i)
            bank.AddQuestion(Question(QString("Q%1").arg(i)));
        auto module = bank.Open();
        QCOMPARE(module->DB.HasIndexOn("BankTestlib", "TitleID"), indexed);

        // A failure on the third row leaves all five as they were.
        bank.Exec("create trigger refuse before update on BankTestlib when new.TitleID = 'Q3' "
                  "begin select raise(abort, 'refused'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, module->UpdateInTransaction(Marks({"Q1", "Q2", "Q3", "Q4", "Q5"}, 1)));
        QCOMPARE(ErrorCounts(*module), (QList<qint64>{0, 0, 0, 0, 0}));
        bank.Exec("drop trigger refuse");

        // A missing key (and a key differing only in case) is skipped; the rest commits.
        module->UpdateInTransaction(Marks({"Q1", "missing", "q2", "Q5"}, 3));
        QCOMPARE(ErrorCounts(*module), (QList<qint64>{3, 0, 0, 0, 3}));

        // Saved positions: updated by name, appended when absent.
        KeyedUpdate positions{"VerInfo", "Name", true, {}};
        positions.rows.push_back({"练习一", {{"Ver", 4}}});
        positions.rows.push_back({"O'Brien", {{"Ver", 7}}});
        module->UpdateInTransaction(positions);
        positions.rows = {{"练习一", {{"Ver", 9}}}};
        module->UpdateInTransaction(positions);
        module->OpenQuery("select Name, Ver from VerInfo order by rowid");
        QCOMPARE(module->Qry.RecordCount(), 2);
        QCOMPARE(module->Qry.FieldByName("Ver").AsInteger(), 9);
        module->Qry.Next();
        QCOMPARE(module->Qry.FieldByName("Name").AsString(), QString("O'Brien"));
        QCOMPARE(module->Qry.FieldByName("Ver").AsInteger(), 7);
    }

    // Another program in the middle of its own write: the batch waits for it
    // (within the busy timeout) rather than failing. A transaction that read
    // before asking to write could not wait: SQLite refuses it at once.
    void batchWaitsForAnotherWriter() {
        BankFixture bank;
        for (int i = 1; i <= 3; ++i)
            bank.AddQuestion(Question(QString("Q%1").arg(i)));
        auto module = bank.Open();
        bank.Exec("begin immediate");
        bank.Exec("update BankTestlib set ErrorNum = 5 where TitleID = 'Q3'");
        auto batch = std::async(std::launch::async, [&module] {
            try {
                module->UpdateInTransaction(Marks({"Q1", "Q2"}, 1));
                return QString();
            } catch (const DbError& e) {
                return e.Message();
            }
        });
        // Still waiting, not failed, while the other write goes on.
        QCOMPARE(batch.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        bank.Exec("commit");
        QCOMPARE(batch.get(), QString());
        QCOMPARE(ErrorCounts(*module), (QList<qint64>{1, 1, 5}));
    }

    // Without a key index, a batch looks keys up in one pass, so a large batch
    // must still touch each row exactly once and find every key.
    void largeBatchWithoutIndex() {
        BankFixture bank(false);
        bank.Exec("begin");
        for (int i = 0; i < 2000; ++i)
            bank.AddQuestion(Question(QString("K%1").arg(i)));
        bank.Exec("commit");
        auto module = bank.Open();
        QStringList keys;
        for (int i = 0; i < 2000; i += 2)
            keys << QString("K%1").arg(i);
        module->UpdateInTransaction(Marks(keys, 1));
        QCOMPARE(module->DB.ScalarValue("select sum(ErrorNum) from BankTestlib").toLongLong(), 1000);
    }

    // Without a key index the key map of one batch serves the next ones; any
    // write it did not see (another connection's, or a statement of ours
    // outside the keyed writes) must send the next batch back to the table.
    void keyMapSeesOtherWrites() {
        BankFixture bank(false);
        for (const char* id : {"Q1", "Q2", "Q3", "Q2"})
            bank.AddQuestion(Question(id));
        auto module = bank.Open();
        module->PrepareKeyMap("BankTestlib", "TitleID");  // as the program does once the bank is open

        module->UpdateInTransaction(Marks({"Q2"}, 1));  // the first of the two Q2 rows
        QCOMPARE(ErrorCounts(*module), (QList<qint64>{0, 1, 0, 0}));

        bank.Exec("delete from BankTestlib where rowid = 2");  // another connection
        module->UpdateInTransaction(Marks({"Q2"}, 5));
        QCOMPARE(ErrorCounts(*module), (QList<qint64>{0, 0, 5}));

        module->DB.Exec("update BankTestlib set TitleID = 'Q3' where TitleID = 'Q1'");  // ours, by hand
        module->UpdateInTransaction(Marks({"Q3"}, 7));
        QCOMPARE(ErrorCounts(*module), (QList<qint64>{7, 0, 5}));

        // A batch on another table, and one rolled back, leave the next batch right.
        KeyedUpdate positions{"VerInfo", "Name", true, {}};
        positions.rows.push_back({"练习一", {{"Ver", 4}}});
        module->UpdateInTransaction(positions);
        bank.Exec("create trigger refuse before update on BankTestlib when new.TitleID = 'Q2' "
                  "begin select raise(abort, 'refused'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, module->UpdateInTransaction(Marks({"Q3", "Q2"}, 8)));
        bank.Exec("drop trigger refuse");
        module->UpdateInTransaction(Marks({"Q3", "Q2"}, 2));
        QCOMPARE(ErrorCounts(*module), (QList<qint64>{2, 0, 2}));

        // A map prepared in the background is not trusted past a later write.
        auto another = bank.Open();
        another->PrepareKeyMap("BankTestlib", "TitleID");
        QTRY_VERIFY(!another->PreparingKeyMap());  // the preparation finishes first
        bank.Exec("update BankTestlib set TitleID = 'Q7' where rowid = 1");
        another->UpdateInTransaction(Marks({"Q7", "Q3"}, 9));
        QCOMPARE(ErrorCounts(*another), (QList<qint64>{9, 9, 2}));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
