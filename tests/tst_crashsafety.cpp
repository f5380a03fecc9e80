// The program's bank writes killed part-way: each runs in crash_child on a
// copy of a bank, is killed with SIGKILL at points spread over the write, and
// the bank must then open with the key, pass SQLite's integrity check and
// hold either all of the batch or none of it. A read-only bank must refuse
// the marks pass without losing the practice's result.
#include "BankFixture.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Enough questions that the marks pass takes a while even in a fast build.
constexpr int kQuestions = 3000;
constexpr int kDeletedIndex = 1;
const QString kJournalSuffix = QStringLiteral("-journal");

using Rows = QList<QVariantList>;
struct Snapshot {
    Rows questions;
    Rows positions;
    bool operator==(const Snapshot&) const = default;
};

// Every question starts with a mark that the practice's answers change:
// even positions are answered wrongly (the count rises, the mark becomes Y),
// odd ones rightly (the count and mark are cleared).
QuestionRow Question(int i) {
    QuestionRow row;
    row.TitleID = QStringLiteral("Q%1").arg(i, 5, 10, QLatin1Char('0'));
    row.Titles = QStringLiteral("在生产经营活动中，第%1题所述的情形应当如何处理？请从下列选项中选出最合适的一项。").arg(i);
    row.TitleItems = QStringLiteral("立即停止作业并报告|继续作业|等待下班后处理|自行处理不必报告");
    row.TitleAnalysis = QStringLiteral("发现事故隐患应当立即报告，这是从业人员的义务。");
    row.ErrorNum = i % 2 == 0 ? i % 3 : 1 + i % 5;
    row.ErrorTitle = i % 2 == 0 ? (i % 4 == 0 ? QString() : QStringLiteral("N")) : QStringLiteral("Y");
    return row;
}

Snapshot Read(Tdm& module) {
    Snapshot snapshot;
    auto read = [&](const QString& sql, Rows& rows) {
        SqlStatement statement = module.DB.Prepare(sql);
        while (statement.Step()) {
            QVariantList row;
            for (int c = 0; c < statement.ColumnCount(); ++c)
                row << statement.Value(c);
            rows << row;
        }
    };
    read(QStringLiteral("select rowid, * from BankTestlib order by rowid"), snapshot.questions);
    read(QStringLiteral("select rowid, * from VerInfo order by rowid"), snapshot.positions);
    return snapshot;
}

// The bank as each write must leave it, worked out here from the rules
// rather than taken from the code under test.
Snapshot After(const QString& write, const Snapshot& before) {
    Snapshot after = before;
    const int errorNum = 1 + 13, errorTitle = 1 + 14;  // rowid comes first
    if (write == QLatin1String("marks")) {
        for (int i = 0; i < after.questions.size(); ++i) {
            QVariantList& row = after.questions[i];
            const bool wrong = i % 2 == 0;
            row[errorNum] = wrong ? row[errorNum].toLongLong() + 1 : qint64(0);
            row[errorTitle] = wrong ? QStringLiteral("Y") : QStringLiteral("N");
        }
    } else if (write == QLatin1String("delete")) {
        after.questions[kDeletedIndex][errorNum] = qint64(0);
        after.questions[kDeletedIndex][errorTitle] = QStringLiteral("N");
    } else if (write == QLatin1String("progress-new")) {
        after.positions << QVariantList{after.positions.last()[0].toLongLong() + 1, QStringLiteral("新的练习"), qint64(1234)};
    } else if (write == QLatin1String("progress-existing")) {
        for (QVariantList& row : after.positions)
            if (row[1] == QStringLiteral("题库练习"))
                row[2] = qint64(4321);
    }
    return after;
}

// One run of crash_child, optionally killed a given time after it says "ready".
class Child {
public:
    enum class End { Finished, Killed, Failed };
    struct Result {
        End end = End::Failed;
        int exitCode = -1;
        QByteArray output;
        // How long the write took, as the child timed it (the parent may
        // read "ready" and "done" in one go).
        qint64 WriteUs() const {
            const qsizetype at = output.indexOf("done ");
            return at < 0 ? -1 : output.mid(at + 5).trimmed().toLongLong();
        }
    };

    static Result Run(const QString& write, const QString& folder, qint64 killAfterUs = -1) {
        Result result;
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return result;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        const QByteArray program = QByteArrayLiteral(CRASH_CHILD_PATH);
        const QByteArray writeArg = write.toUtf8(), folderArg = QFile::encodeName(folder);
        char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(writeArg.constData()),
                        const_cast<char*>(folderArg.constData()), nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (spawned != 0) {
            close(pipeFds[0]);
            return result;
        }

        QElapsedTimer sinceReady;
        bool ready = false, killed = false;
        // A child that hangs is killed after 30 s and fails the trial.
        QDeadlineTimer deadline(30000);
        for (;;) {
            if (ready && killAfterUs >= 0 && !killed) {
                const qint64 waitNs = killAfterUs * 1000 - sinceReady.nsecsElapsed();
                if (waitNs > 0) {
                    const timespec pause{time_t(waitNs / 1000000000), long(waitNs % 1000000000)};
                    nanosleep(&pause, nullptr);
                }
                kill(pid, SIGKILL);
                killed = true;
            }
            pollfd fd{pipeFds[0], POLLIN, 0};
            const int remaining = int(qMax<qint64>(0, deadline.remainingTime()));
            const int polled = poll(&fd, 1, remaining);
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0) {
                kill(pid, SIGKILL);
                break;
            }
            char buffer[256];
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            result.output.append(buffer, got);
            if (!ready && result.output.contains("ready\n")) {
                ready = true;
                sinceReady.start();
            }
        }
        close(pipeFds[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && killed)
            result.end = End::Killed;
        else if (WIFEXITED(status))
            result.end = End::Finished;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
};

}  // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_template;  // the bank every trial starts from
    Snapshot m_before;
    quint32 m_seed = 0;

    QString CopyBank(const QString& name) {
        const QString folder = m_work.filePath(name);
        if (!QDir().mkpath(folder))
            return {};
        const QString path = QDir(folder).filePath(QString::fromLatin1(Tdm::BankFileName));
        QFile::remove(path);
        QFile::remove(path + kJournalSuffix);
        return QFile::copy(m_template, path) ? folder : QString();
    }

    // Opens the bank as the program would after a crash: SQLite rolls back
    // whatever a hot journal holds on first read.
    static bool Check(const QString& folder, Snapshot& contents, QString& why) {
        Tdm module;
        module.BankDirectory = folder;
        try {
            module.Connect();
            const QString integrity = module.DB.ScalarValue(QStringLiteral("PRAGMA integrity_check")).toString();
            if (integrity != QLatin1String("ok")) {
                why = QStringLiteral("integrity_check: ") + integrity;
                return false;
            }
            contents = Read(module);
        } catch (const DbError& e) {
            why = e.Message();
            return false;
        }
        return true;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_work.isValid());
        const QByteArray seed = qgetenv("QEXAM_CRASH_SEED");
        m_seed = seed.isEmpty() ? QRandomGenerator::global()->generate() : seed.toUInt();
        qInfo("kill points drawn with QEXAM_CRASH_SEED=%u", m_seed);

        BankFixture bank;
        bank.Exec(QStringLiteral("begin"));
        for (int i = 0; i < kQuestions; ++i)
            bank.AddQuestion(Question(i));
        for (const auto& [name, position] : {std::pair{"题库", 3}, {"题库练习", 7}, {"章节练习", 12}})
            bank.Insert(QStringLiteral("VerInfo"), {{"Name", QString::fromUtf8(name)}, {"Ver", position}});
        bank.Exec(QStringLiteral("commit"));
        bank.CloseWriter();
        m_template = m_work.filePath(QStringLiteral("template.db"));
        QVERIFY(QFile::copy(bank.Path(), m_template));

        auto module = bank.Open();
        m_before = Read(*module);
        QCOMPARE(m_before.questions.size(), kQuestions);
    }

    void killedWriteIsWhollyWrittenOrAbsent_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("trials");
        QTest::newRow("marks pass") << QStringLiteral("marks") << 55;
        QTest::newRow("save progress, new name") << QStringLiteral("progress-new") << 20;
        QTest::newRow("save progress, existing name") << QStringLiteral("progress-existing") << 20;
        QTest::newRow("delete mark") << QStringLiteral("delete") << 20;
    }
    void killedWriteIsWhollyWrittenOrAbsent() {
        QFETCH(QString, write);
        QFETCH(int, trials);
        const Snapshot after = After(write, m_before);
        QVERIFY(!(after == m_before));

        // Undisturbed runs show that the write works and how long it takes
        // (the median of three: a commit waits for the disk, which varies), so
        // that the kills can be spread over its whole length.
        Snapshot contents;
        QString why;
        QList<qint64> lengths;
        for (int run = 0; run < 3; ++run) {
            const QString folder = CopyBank(write + QStringLiteral("-whole"));
            QVERIFY(!folder.isEmpty());
            const Child::Result whole = Child::Run(write, folder);
            QVERIFY2(whole.end == Child::End::Finished && whole.exitCode == 0, whole.output.constData());
            QVERIFY2(Check(folder, contents, why), qPrintable(why));
            QVERIFY(contents == after);
            lengths << whole.WriteUs();
        }
        std::sort(lengths.begin(), lengths.end());
        const qint64 span = qMax<qint64>(lengths[1], 100);

        // Kill points: one in each of `trials` equal slices of 1.2 times the
        // undisturbed length, at a random place within the slice, so that
        // most land inside the write and some just after it.
        QRandomGenerator random(m_seed ^ qHash(write));
        int untouched = 0, rolledBack = 0, written = 0, finishedFirst = 0;
        for (int trial = 0; trial < trials; ++trial) {
            const double slice = 1.2 * double(span) / trials;
            const qint64 delay = qint64(slice * (trial + random.generateDouble()));
            const QString folder = CopyBank(write + QStringLiteral("-trial"));
            QVERIFY(!folder.isEmpty());
            const Child::Result run = Child::Run(write, folder, delay);
            QVERIFY2(run.end != Child::End::Failed && (run.end == Child::End::Killed || run.exitCode == 0),
                     qPrintable(QStringLiteral("trial %1: exit %2: %3").arg(trial).arg(run.exitCode)
                                    .arg(QString::fromUtf8(run.output))));
            if (run.end == Child::End::Finished)
                ++finishedFirst;
            const QString bankPath = QDir(folder).filePath(QString::fromLatin1(Tdm::BankFileName));
            const bool hotJournal = QFileInfo(bankPath + kJournalSuffix).size() > 0;

            QVERIFY2(Check(folder, contents, why),
                     qPrintable(QStringLiteral("trial %1 (killed %2 us after ready): %3").arg(trial).arg(delay).arg(why)));
            if (contents == after) {
                ++written;
            } else {
                QVERIFY2(contents == m_before,
                         qPrintable(QStringLiteral("trial %1 (killed %2 us after ready): part of the batch was kept")
                                        .arg(trial).arg(delay)));
                ++(hotJournal ? rolledBack : untouched);
            }
        }
        qInfo("%s: %d trials over %lld us: %d killed before the first change reached the disk, "
              "%d killed inside the transaction and rolled back, %d killed after the commit (%d had finished)",
              qPrintable(write), trials, span, untouched, rolledBack, written, finishedFirst);
        // The spread proves something only if kills hit the transaction
        // itself; how many land before or after it varies with the disk.
        QVERIFY2(rolledBack > 0, "no kill landed inside the transaction");
    }

    // Copies of a read-only bank are common (a CD, a locked-down folder):
    // the marks pass fails as a whole, the bank is left byte for byte, and
    // the practice still reaches its result.
    void readOnlyBankRefusesMarksPass_data() {
        QTest::addColumn<int>("folderMode");
        // SQLite opens a file it may not write read-only; in a closed folder
        // it could not make a journal either.
        QTest::newRow("read-only file") << 0777;
        QTest::newRow("read-only file in read-only folder") << 0555;
    }
    void readOnlyBankRefusesMarksPass() {
        QFETCH(int, folderMode);
        const QString folder = CopyBank(QStringLiteral("readonly"));
        QVERIFY(!folder.isEmpty());
        const QString bankPath = QDir(folder).filePath(QString::fromLatin1(Tdm::BankFileName));
        // The child gives up root first, since root writes whatever the modes say.
        QVERIFY(QFile::setPermissions(bankPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
        QVERIFY(chmod(QFile::encodeName(m_work.path()).constData(), 0755) == 0);
        const QByteArray hash = FileHash(bankPath);

        const Child::Result run = Child::Run(QStringLiteral("readonly-marks"), folder);
        chmod(QFile::encodeName(folder).constData(), 0700);
        chmod(QFile::encodeName(m_work.path()).constData(), 0700);
        QVERIFY2(run.exitCode != 4, "could not drop root to make the bank read-only");
        QVERIFY2(run.end == Child::End::Finished && run.exitCode == 0, run.output.constData());
        const int right = kQuestions / 2;
        QVERIFY2(run.output.contains(QByteArray("summary ") + QByteArray::number(right) + " 0\n"),
                 run.output.constData());
        QCOMPARE(FileHash(bankPath), hash);
        QVERIFY(!QFile::exists(bankPath + kJournalSuffix));
        Snapshot contents;
        QString why;
        QVERIFY2(Check(folder, contents, why), qPrintable(why));
        QVERIFY(contents == m_before);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
