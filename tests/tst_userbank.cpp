#include "BankFixture.h"
#include "FakeMessages.h"
#include "app/StartupBank.h"
#include "store/BankKey.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "store/UserBank.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
QuestionRow Question(const QString& id, qint64 errorNum = 0, const QString& errorTitle = {}) {
    QuestionRow row;
    row.TitleID = id;
    row.Titles = QStringLiteral("题目") + id;
    row.ErrorNum = errorNum;
    row.ErrorTitle = errorTitle;
    return row;
}

QVariant Scalar(const QString& bankPath, const QString& sql) {
    SqlDatabase db;
    db.Open(bankPath, BankKey());
    return db.ScalarValue(sql);
}

// TitleID ErrorNum ErrorTitle of every question, in table order.
QStringList Marks(const QString& bankPath) {
    SqlDatabase db;
    db.Open(bankPath, BankKey());
    SqlStatement rows = db.Prepare("select TitleID, ErrorNum, ErrorTitle from BankTestlib order by rowid");
    QStringList marks;
    while (rows.Step())
        marks << QStringLiteral("%1 %2 %3").arg(rows.Text(0), rows.Text(1), rows.Text(2));
    return marks;
}

QStringList Positions(const QString& bankPath) {
    SqlDatabase db;
    db.Open(bankPath, BankKey());
    SqlStatement rows = db.Prepare("select Name, Ver from VerInfo order by Name");
    QStringList positions;
    while (rows.Step())
        positions << QStringLiteral("%1=%2").arg(rows.Text(0), rows.Text(1));
    return positions;
}

void Exec(const QString& bankPath, const QString& sql) {
    SqlDatabase db;
    db.Open(bankPath, BankKey());
    db.Exec(sql);
}

// A journal that a run killed in the middle of a write over bank would leave:
// its header synced and the first pages saved, as SQLite writes it before it
// changes the bank itself.
QByteArray HotJournalOf(const BankFixture& bank, const QString& scratchFolder) {
    const QString victim = QDir(scratchFolder).filePath("victim.db");
    QFile::remove(victim);
    if (!QFile::copy(bank.Path(), victim))
        return {};
    SqlDatabase db;
    db.Open(victim, BankKey());
    // A one-page cache makes SQLite spill changed pages into the file
    // mid-transaction, which it does only after syncing the journal.
    db.Exec("pragma cache_size = 1");
    db.Exec("begin");
    db.Exec("update BankTestlib set Titles = Titles || hex(randomblob(600))");
    QFile journal(victim + "-journal");
    const QByteArray bytes = journal.open(QIODevice::ReadOnly) ? journal.readAll() : QByteArray();
    db.Exec("rollback");
    return bytes;
}

// The first release: three questions, two practice positions.
void FillFirstRelease(BankFixture& bank) {
    for (const char* id : {"Q1", "Q2", "Q3"})
        bank.AddQuestion(Question(id));
    bank.Insert("VerInfo", {{"Name", "练习一"}, {"Ver", 0}});
}

// The second release: Q2 dropped, Q4 new, and a shipped position that a
// user's own one replaces.
void FillSecondRelease(BankFixture& bank) {
    for (const char* id : {"Q4", "Q3", "Q1"})
        bank.AddQuestion(Question(id));
    bank.Insert("VerInfo", {{"Name", "练习二"}, {"Ver", 0}});
}

// What a user leaves in his copy of the first release.
void Practise(const QString& copy) {
    Exec(copy,
         "update BankTestlib set ErrorNum = 2, ErrorTitle = 'Y' where TitleID = 'Q1';"
         "update BankTestlib set ErrorNum = 1, ErrorTitle = 'Y' where TitleID = 'Q2';"
         "update BankTestlib set ErrorNum = 0, ErrorTitle = 'N' where TitleID = 'Q3';"
         "update VerInfo set Ver = 7 where Name = '练习一';"
         "insert into VerInfo (Name, Ver) values ('练习二', 3);");
}
// A program installed into a folder the user may not write, and the user's
// data folder (not made yet).
class Installation {
public:
    Installation() { FillFirstRelease(m_first); }

    QString Shipped() const { return m_program.filePath(Tdm::BankFileName); }
    QString UserFolder() const { return m_home.filePath("data/qexam"); }
    QString CopyPath() const { return QDir(UserFolder()).filePath(Tdm::BankFileName); }
    QString UserFile(const QString& name) const { return QDir(UserFolder()).filePath(name); }

    // Puts bank in place as the shipped bank of package number release.
    bool Ship(const BankFixture& bank, int release) {
        QFile::remove(Shipped());
        if (!QFile::copy(bank.Path(), Shipped()))
            return false;
        QFile file(Shipped());
        return file.open(QIODevice::ReadWrite) &&
               file.setFileTime(QDateTime(QDate(2024, 1, release), QTime(12, 0), Qt::UTC),
                                QFileDevice::FileModificationTime);
    }

    // Root writes anything, so the installation says itself that it is read-only.
    UserBank Bank(bool programFolderWritable = false) const {
        return UserBank(Shipped(), UserFolder(), [programFolderWritable](const QString&) { return programFolderWritable; });
    }

    QStringList UserFiles() const { return QDir(UserFolder()).entryList(QDir::Files | QDir::Hidden); }

    // The first release shipped, copied at a first start and practised on.
    bool StartPractised() {
        if (!Ship(m_first, 1) || Bank().Prepare() != UserBank::Choice::Copy)
            return false;
        Practise(CopyPath());
        return true;
    }
    // Also as a later package that brings the same bank anew.
    bool ShipFirstRelease(int release = 1) { return Ship(m_first, release); }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_home;
    BankFixture m_first;
};

}  // namespace

class TestUserBank : public QObject {
    Q_OBJECT

private slots:
    void placement_data() {
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("usesCopy");
        QTest::newRow("writable program folder: used in place") << true << true << false;
        QTest::newRow("read-only program folder: copied") << true << false << true;
        QTest::newRow("no shipped bank: the open reports it") << false << false << false;
    }
    void placement() {
        QFETCH(bool, shipped);
        QFETCH(bool, writable);
        QFETCH(bool, usesCopy);
        Installation installation;
        if (shipped)
            QVERIFY(installation.ShipFirstRelease());

        UserBank bank = installation.Bank(writable);
        const UserBank::Choice choice = bank.Prepare();

        QCOMPARE(choice, usesCopy ? UserBank::Choice::Copy : UserBank::Choice::Shipped);
        QCOMPARE(QFileInfo::exists(installation.CopyPath()), usesCopy);
        if (usesCopy) {
            QCOMPARE(bank.CopyPath(), installation.CopyPath());
            QCOMPARE(FileHash(installation.CopyPath()), FileHash(installation.Shipped()));
            // Nothing but the copy and the note of where it came from.
            QCOMPARE(installation.UserFiles(), QStringList({"QuestionDB.dll", "shipped-bank.json"}));
        } else {
            QVERIFY(!QFileInfo::exists(installation.UserFolder()));
        }
    }

    // Later starts work on the same copy, also when a reinstall brings the
    // same bank with a new date.
    void copyServesLaterStarts() {
        Installation installation;
        QVERIFY(installation.StartPractised());
        const QStringList marks = Marks(installation.CopyPath());

        QCOMPARE(installation.Bank().Prepare(), UserBank::Choice::Copy);
        QVERIFY(installation.ShipFirstRelease(2));
        QCOMPARE(installation.Bank().Prepare(), UserBank::Choice::Copy);
        QCOMPARE(installation.Bank().Prepare(), UserBank::Choice::Copy);
        QCOMPARE(Marks(installation.CopyPath()), marks);
        QCOMPARE(Positions(installation.CopyPath()), QStringList({"练习一=7", "练习二=3"}));
    }

    // Marks of questions that remain and every position move into the new
    // bank; dropped questions go, new ones stay as shipped.
    void updateCarriesMarksAndPositions() {
        Installation installation;
        QVERIFY(installation.StartPractised());

        BankFixture second;
        FillSecondRelease(second);
        QVERIFY(installation.Ship(second, 2));
        UserBank bank = installation.Bank();
        QCOMPARE(bank.Prepare(), UserBank::Choice::UpdateOffered);
        bank.TakeUpdate();

        QCOMPARE(Marks(installation.CopyPath()), QStringList({"Q4 0 ", "Q3 0 N", "Q1 2 Y"}));
        QCOMPARE(Positions(installation.CopyPath()), QStringList({"练习一=7", "练习二=3"}));
        QCOMPARE(Scalar(installation.CopyPath(), "pragma integrity_check").toString(), QString("ok"));
        QCOMPARE(installation.UserFiles(), QStringList({"QuestionDB.dll", "shipped-bank.json"}));
        QCOMPARE(installation.Bank().Prepare(), UserBank::Choice::Copy);
    }

    // Only the first row of a key carries a mark, on both sides.
    void updateWithRepeatedKeys() {
        Installation installation;
        BankFixture first(false);
        first.AddQuestion(Question("Q1", 4, "Y"));
        first.AddQuestion(Question("Q1", 9, "N"));
        QVERIFY(installation.Ship(first, 1));
        QCOMPARE(installation.Bank().Prepare(), UserBank::Choice::Copy);

        BankFixture second(false);
        second.AddQuestion(Question("Q1"));
        second.AddQuestion(Question("Q1"));
        QVERIFY(installation.Ship(second, 2));
        UserBank bank = installation.Bank();
        QCOMPARE(bank.Prepare(), UserBank::Choice::UpdateOffered);
        bank.TakeUpdate();
        QCOMPARE(Marks(installation.CopyPath()), QStringList({"Q1 4 Y", "Q1 0 "}));
    }

    // No means: keep working on the copy, and hear of the next release only.
    void declinedUpdateIsNotOfferedAgain() {
        Installation installation;
        QVERIFY(installation.StartPractised());
        const QByteArray practised = FileHash(installation.CopyPath());

        BankFixture second;
        FillSecondRelease(second);
        QVERIFY(installation.Ship(second, 2));
        UserBank declining = installation.Bank();
        QCOMPARE(declining.Prepare(), UserBank::Choice::UpdateOffered);
        declining.KeepCopy();
        QCOMPARE(installation.Bank().Prepare(), UserBank::Choice::Copy);
        QCOMPARE(FileHash(installation.CopyPath()), practised);

        BankFixture third;
        third.AddQuestion(Question("Q1"));
        QVERIFY(installation.Ship(third, 3));
        UserBank taking = installation.Bank();
        QCOMPARE(taking.Prepare(), UserBank::Choice::UpdateOffered);
        taking.TakeUpdate();
        QCOMPARE(Marks(installation.CopyPath()), QStringList({"Q1 2 Y"}));
    }

    void failedUpdateKeepsPreviousCopy_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("new bank is not a bank") << "garbage";
        QTest::newRow("new bank without VerInfo: write fails after the marks") << "no VerInfo";
        QTest::newRow("previous copy unreadable") << "copy garbage";
    }
    void failedUpdateKeepsPreviousCopy() {
        QFETCH(QString, damage);
        Installation installation;
        QVERIFY(installation.StartPractised());

        BankFixture second;
        FillSecondRelease(second);
        if (damage == "no VerInfo")
            second.Exec("drop table VerInfo");
        QVERIFY(installation.Ship(second, 2));
        if (damage == "garbage") {
            QFile shipped(installation.Shipped());
            QVERIFY(shipped.open(QIODevice::WriteOnly));
            shipped.write(QByteArray(8192, 'x'));
        }
        if (damage == "copy garbage") {
            QFile copy(installation.CopyPath());
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(QByteArray(8192, 'x'));
        }
        const QByteArray before = FileHash(installation.CopyPath());

        UserBank bank = installation.Bank();
        QCOMPARE(bank.Prepare(), UserBank::Choice::UpdateOffered);
        QVERIFY_THROWS_EXCEPTION(DbError, bank.TakeUpdate());

        QCOMPARE(FileHash(installation.CopyPath()), before);
        QCOMPARE(installation.UserFiles(), QStringList({"QuestionDB.dll", "shipped-bank.json"}));
        // Offered again next time.
        QCOMPARE(installation.Bank().Prepare(), UserBank::Choice::UpdateOffered);
    }

    // A journal left beside a name by a killed run must not be played into
    // the new file that takes that name.
    void leftoverJournalIsNotPlayedBack_data() {
        QTest::addColumn<QString>("journalOf");
        QTest::newRow("deleted copy") << "QuestionDB.dll";
        QTest::newRow("interrupted update") << "QuestionDB.dll.new";
    }
    void leftoverJournalIsNotPlayedBack() {
        QFETCH(QString, journalOf);
        Installation installation;
        QVERIFY(installation.StartPractised());
        BankFixture other;
        for (int i = 0; i < 200; ++i)
            other.AddQuestion(Question(QStringLiteral("X%1").arg(i)));
        const QByteArray journal = HotJournalOf(other, installation.UserFolder());
        QVERIFY(journal.size() > 4096);
        QFile::remove(installation.UserFile("victim.db"));

        BankFixture second;
        FillSecondRelease(second);
        QVERIFY(installation.Ship(second, 2));
        UserBank bank = installation.Bank();
        if (journalOf == "QuestionDB.dll")
            QVERIFY(QFile::remove(installation.CopyPath()));
        QFile leftover(installation.UserFile(journalOf + "-journal"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        QCOMPARE(leftover.write(journal), journal.size());
        leftover.close();

        try {
            if (bank.Prepare() == UserBank::Choice::UpdateOffered)
                bank.TakeUpdate();
            QCOMPARE(Scalar(installation.CopyPath(), "pragma integrity_check").toString(), QString("ok"));
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.Message()));
        }
        QCOMPARE(Scalar(installation.CopyPath(), "select count(*) from BankTestlib").toInt(), 3);
        QCOMPARE(Scalar(installation.CopyPath(), "select count(*) from BankTestlib where TitleID like 'X%'").toInt(), 0);
        if (journalOf == "QuestionDB.dll")
            QCOMPARE(FileHash(installation.CopyPath()), FileHash(installation.Shipped()));
        else
            QCOMPARE(Marks(installation.CopyPath()), QStringList({"Q4 0 ", "Q3 0 N", "Q1 2 Y"}));
    }

    // The start-up: which file opens and what the user is asked or told.
    void startup_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("boxes");  // a warning's reason is left out
        QTest::addColumn<QStringList>("marks");  // of the file opened
        const QString question = "Q:题库已更新，是否使用新题库？保留您的错题标记和练习进度。";
        const QString failed = "W:题库更新失败，继续使用原来的题库。原因：";
        const QStringList kept{"Q1 2 Y", "Q2 1 Y", "Q3 0 N"};
        const QStringList carried{"Q4 0 ", "Q3 0 N", "Q1 2 Y"};
        QTest::newRow("first start") << "first" << QList<bool>() << QStringList() << QStringList({"Q1 0 ", "Q2 0 ", "Q3 0 "});
        QTest::newRow("same release") << "same" << QList<bool>() << QStringList() << kept;
        QTest::newRow("new release, yes") << "new" << QList<bool>{true} << QStringList{question} << carried;
        QTest::newRow("new release, no") << "new" << QList<bool>{false} << QStringList{question} << kept;
        QTest::newRow("new release damaged, yes") << "damaged" << QList<bool>{true} << QStringList{question, failed} << kept;
    }
    void startup() {
        QFETCH(QString, situation);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, marks);
        Installation installation;
        if (situation == "first")
            QVERIFY(installation.ShipFirstRelease());
        else
            QVERIFY(installation.StartPractised());
        BankFixture second;
        FillSecondRelease(second);
        if (situation == "new" || situation == "damaged")
            QVERIFY(installation.Ship(second, 2));
        if (situation == "damaged") {
            QFile shipped(installation.Shipped());
            QVERIFY(shipped.open(QIODevice::ReadWrite));
            shipped.seek(16);
            shipped.write(QByteArray(64, 'x'));
        }

        FakeMessages messages;
        for (bool answer : answers)
            messages.Answer({answer});
        UserBank bank = installation.Bank();
        const QString opened = ChooseBankFile({}, bank);

        QCOMPARE(opened, installation.CopyPath());
        QStringList log = messages.Log();
        for (QString& box : log)
            if (box.startsWith("W:"))
                box.truncate(box.indexOf("原因：") + 3);
        QCOMPARE(log, boxes);
        QVERIFY(messages.unexpected.isEmpty());
        QCOMPARE(Marks(opened), marks);
    }

    // A named bank is opened as it is; nothing is copied, nothing asked.
    void bankOptionIsUsedAsGiven() {
        Installation installation;
        QVERIFY(installation.ShipFirstRelease());
        FakeMessages messages;
        UserBank bank = installation.Bank();
        QCOMPARE(ChooseBankFile("/elsewhere/mine.db", bank), QString("/elsewhere/mine.db"));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(installation.UserFolder()));
    }

    // No place for a copy: the program runs on the shipped bank and says that
    // nothing will be kept.
    void noUserFolderRunsOnShippedBank_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("no home folder") << "";
        QTest::newRow("folder cannot be made") << "file";
    }
    void noUserFolderRunsOnShippedBank() {
        QFETCH(QString, folder);
        Installation installation;
        QVERIFY(installation.ShipFirstRelease());
        QTemporaryDir scratch;
        if (folder == "file") {
            // A file where the folder should go.
            QFile blocker(scratch.filePath("data"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder = scratch.filePath("data/qexam");
        }
        FakeMessages messages;
        UserBank bank(installation.Shipped(), folder, [](const QString&) { return false; });
        QCOMPARE(ChooseBankFile({}, bank), installation.Shipped());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.Log()[0].startsWith("W:无法在您的用户文件夹中建立题库副本，错题标记和练习进度将不会保存。原因："),
                 qPrintable(messages.Log()[0]));
    }
};

QTEST_GUILESS_MAIN(TestUserBank)
#include "tst_userbank.moc"
