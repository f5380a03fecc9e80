// The study record without windows: what a practice's end and a hand-in
// write into it, how its file is opened and migrated, how banks are told
// apart, the figures the window shows, and the CSV export.
#include "BankFixture.h"
#include "exam/ExamScoring.h"
#include "history/SessionRecorder.h"
#include "history/StudyFigures.h"
#include "history/StudyHistory.h"
#include "history/StudyRecordCsv.h"
#include "lists/PracticeLoaders.h"
#include "lists/QuestionList.h"
#include "practice/PracticeMarks.h"
#include "store/BankIdentity.h"
#include "store/BankKey.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Four questions in two chapters, answer A each; chapter 第二章 has Q4 marked wrong already.
void FillBank(BankFixture& bank, const QString& title = QStringLiteral("消防考试")) {
    bank.Insert("TitleTypeValue", {{"SoftTitle", title}});
    for (const auto& [key, chapter, type] : {std::tuple{"Q1", "第一章", "单选"}, std::tuple{"Q2", "第一章", "单选"},
                                             std::tuple{"Q3", "第二章", "多选"}, std::tuple{"Q4", "第二章", "判断"}}) {
        QuestionRow row;
        row.TitleID = key;
        row.Sections = chapter;
        row.QuestionTypes = type;
        row.ErrorNum = QString(key) == "Q4" ? 2 : 0;
        bank.AddQuestion(row);
    }
    bank.Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 59}, {"Titles", "不及格"}, {"Msg", ""}, {"LenMsg", ""}});
    bank.Insert("dfInfo", {{"MinDF", 80}, {"MaxDF", 100}, {"Titles", "优秀"}, {"Msg", ""}, {"LenMsg", ""}});
    bank.Insert("dfInfo", {{"MinDF", 60}, {"MaxDF", 79}, {"Titles", "及格"}, {"Msg", ""}, {"LenMsg", ""}});
}

// Answers in list order (Q1..Q4 after the loader's single, multiple, judge order); "" leaves one alone.
void Answer(QuestionList& list, const QStringList& answers) {
    for (int i = 0; i < answers.size(); ++i)
        if (!answers[i].isEmpty())
            list.At(i).StoreAnswer(answers[i]);
}

// The judgements a record holds: "key chapter type answer ✓/✗", in written order.
QStringList Judgements(const HistoryDb& db, const QString& bank) {
    QStringList rows;
    for (const HistoryAnswer& a : db.Answers(bank))
        rows << QStringList{a.titleId, a.chapter, a.type, a.answer, a.right ? "✓" : "✗"}.join(' ');
    return rows;
}

// A minimal RFC 4180 reader: what a spreadsheet program makes of the bytes.
QList<QStringList> ParseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field, field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field, field.clear();
            rows << row, row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

}  // namespace

class TestHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<Tdm> m_module;
    std::unique_ptr<QTemporaryDir> m_home;

    QString HistoryPath() const { return m_home->filePath("data/history.sqlite"); }

    // A practice of the whole bank, loaded as 试题练习 loads it.
    void Load(QuestionList& list) { QVERIFY(LoadPracticeBank(*m_module, list, "章节练习", "练习一")); }

private slots:
    void init() {
        m_bank = std::make_unique<BankFixture>();
        FillBank(*m_bank);
        m_module = m_bank->Open();
        m_home = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        m_module.reset();
        m_bank.reset();
    }

    // Ending a practice twice (the user went back in between) keeps one
    // session up to date and adds only the judgements made or changed since,
    // exactly as the marks are written into the bank.
    void practiceRecordsEachJudgementOnce() {
        StudyHistory history(HistoryPath());
        QuestionList list;
        Load(list);
        QCOMPARE(list.At(0).AskID, QString("Q1"));
        PracticeMarks marks;
        SessionRecorder recorder;
        recorder.Start(SessionKind::Category, "第一章全部");

        Answer(list, {"A", "B"});
        QCOMPARE(recorder.RecordPractice(history, *m_module, list, marks.Write(*m_module, list)), QString());
        HistoryDb* db = history.ForReading();
        QVERIFY(db);
        const QString bank = history.BankIdentity(*m_module);
        QCOMPARE(Judgements(*db, bank), (QStringList{"Q1 第一章 单选 A ✓", "Q2 第一章 单选 B ✗"}));

        // Q2 unchanged (still wrong), Q3 answered wrongly, then Q2 put right.
        Answer(list, {"", "", "C"});
        recorder.RecordPractice(history, *m_module, list, marks.Write(*m_module, list));
        Answer(list, {"", "A"});
        recorder.RecordPractice(history, *m_module, list, marks.Write(*m_module, list));
        QCOMPARE(Judgements(*db, bank), (QStringList{"Q1 第一章 单选 A ✓", "Q2 第一章 单选 B ✗",
                                                     "Q3 第二章 多选 C ✗", "Q2 第一章 单选 A ✓"}));
        const std::vector<HistorySession> sessions = db->Sessions(bank);
        QCOMPARE(sessions.size(), size_t(1));
        const HistorySession& s = sessions[0];
        QCOMPARE((QStringList{s.kind, s.name}), (QStringList{"category", "第一章全部"}));
        QCOMPARE((QList<int>{s.questions, s.answered, s.right}), (QList<int>{4, 3, 2}));
        QVERIFY(!s.score);
        QVERIFY(s.startedAt > 0 && s.endedAt >= s.startedAt);
        // The bank's own marks are what they would be without the record.
        QCOMPARE(m_bank->Scalar("select group_concat(ErrorNum) from BankTestlib order by rowid").toString(),
                 QString("0,0,1,2"));

        // A new practice is a session of its own.
        marks.Reset();
        recorder.Start(SessionKind::Bank, "练习一");
        recorder.RecordPractice(history, *m_module, list, marks.Write(*m_module, list));
        QCOMPARE(db->Sessions(bank).size(), size_t(2));
        QCOMPARE(db->Answers(bank).size(), size_t(4 + 3));
    }

    // A hand-in keeps its score, grade, time, paper and full marks.
    void examRecordsItsResult() {
        StudyHistory history(HistoryPath());
        QuestionList list;
        Load(list);
        for (int i = 0; i < list.Count(); ++i)
            list.At(i).AskValue = 25;
        Answer(list, {"A", "A", "A", "B"});
        ExamMarks marks;
        SessionRecorder recorder;
        recorder.Start(SessionKind::Exam, "模拟考试");
        const ExamScore score = marks.ScoreExam(*m_module, list);
        QCOMPARE(recorder.RecordExam(history, *m_module, list, score, "及格", 125), QString());
        const HistorySession s = history.ForReading()->Sessions(history.BankIdentity(*m_module)).at(0);
        QCOMPARE(s.kind, QString("exam"));
        QCOMPARE(s.score, std::optional<double>(75));
        QCOMPARE(s.fullScore, std::optional<double>(100));
        QCOMPARE(s.grade, QString("及格"));
        QCOMPARE(s.secondsUsed, std::optional<int>(125));
        QCOMPARE((QList<int>{*s.singleCount, *s.multipleCount, *s.judgeCount}), (QList<int>{2, 1, 1}));
        QCOMPARE((QList<int>{s.questions, s.answered, s.right}), (QList<int>{4, 4, 3}));
    }

    // A record that cannot be written changes nothing of the practice: the
    // bank's marks and the summary stand, the reason comes back, and the
    // user is told once a run.
    void failedWriteLeavesThePracticeAlone() {
        QFile blocker(m_home->filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
        blocker.close();
        StudyHistory history(HistoryPath());
        QuestionList list;
        Load(list);
        Answer(list, {"A", "B"});
        PracticeMarks marks;
        SessionRecorder recorder;
        recorder.Start(SessionKind::Bank, "练习一");
        const PracticeMarks::Summary summary = marks.Write(*m_module, list);
        const QString failure = recorder.RecordPractice(history, *m_module, list, summary);
        QVERIFY(!failure.isEmpty());
        QVERIFY(summary.written);
        QCOMPARE((QList<int>{summary.total, summary.right, summary.unanswered}), (QList<int>{4, 1, 2}));
        QCOMPARE(m_bank->Scalar("select group_concat(ErrorNum) from BankTestlib order by rowid").toString(),
                 QString("0,1,0,2"));
        const std::optional<QString> notice = history.FailureNotice(failure);
        QVERIFY(notice && notice->startsWith("学习记录保存失败，原因：") && notice->contains(failure));
        QVERIFY(!history.FailureNotice(failure));
        QVERIFY(!history.FailureNotice({}));
        QVERIFY(!history.ForReading());
    }

    // A file of the first schema is brought up to date with its rows kept;
    // one of a newer program is refused and left as it is.
    void schemaMigration() {
        const QString path = HistoryPath();
        QDir().mkpath(QFileInfo(path).path());
        {
            SqlDatabase old;
            old.Open(path, {}, SqlDatabase::Mode::Create);
            old.Exec("create table sessions(id integer primary key, bank text not null, kind text not null,"
                     " name text not null default '', started_at integer not null, ended_at integer not null,"
                     " questions integer not null default 0, answered integer not null default 0,"
                     " right_count integer not null default 0, score real, grade text not null default '',"
                     " seconds_used integer, single_count integer, multiple_count integer, judge_count integer);"
                     "create table answers(id integer primary key, session_id integer not null, title_id text not null,"
                     " chapter text not null default '', type text not null default '', answer text not null default '',"
                     " is_right integer not null, judged_at integer not null);"
                     "insert into sessions(bank, kind, name, started_at, ended_at, score, grade)"
                     " values('b', 'exam', '模拟考试', 10, 20, 85.5, '优秀');"
                     "insert into answers(session_id, title_id, is_right, judged_at) values(1, 'Q1', 1, 20);"
                     "PRAGMA user_version=1;");
        }
        HistoryDb db;
        db.Open(path, HistoryDb::Mode::OpenExisting);
        QCOMPARE(db.Version(), HistoryDb::SchemaVersion);
        const HistorySession s = db.Sessions("b").at(0);
        QCOMPARE(s.score, std::optional<double>(85.5));
        QVERIFY(!s.fullScore);
        QCOMPARE(db.Answers("b").size(), size_t(1));
        HistorySession next;
        next.bank = "b";
        next.kind = "exam";
        next.startedAt = 30;
        next.endedAt = 40;
        next.score = 90;
        next.fullScore = 100;
        db.Write(next, {});
        QCOMPARE(db.Sessions("b").at(0).fullScore, std::optional<double>(100));

        db.Database().Exec("PRAGMA user_version=99");
        db.Close();
        const QByteArray before = FileHash(path);
        QVERIFY_THROWS_EXCEPTION(DbError, db.Open(path, HistoryDb::Mode::OpenExisting));
        QCOMPARE(FileHash(path), before);
    }

    // The identity follows the questions and the title, not the file.
    void banksAreToldApart() {
        const QString identity = BankIdentity(m_module->DB);
        QCOMPARE(identity.size(), 64);

        QTemporaryDir moved;
        QVERIFY(QFile::copy(m_bank->Path(), moved.filePath("copy.db")));
        SqlDatabase copy;
        copy.Open(moved.filePath("copy.db"), BankKey());
        QCOMPARE(BankIdentity(copy), identity);

        BankFixture retitled;
        FillBank(retitled, "另一个考试");
        QVERIFY(BankIdentity(retitled.Open()->DB) != identity);
        BankFixture fewer;
        FillBank(fewer);
        fewer.Exec("delete from BankTestlib where TitleID='Q4'");
        QVERIFY(BankIdentity(fewer.Open()->DB) != identity);

        // What one bank recorded is not another's.
        StudyHistory history(HistoryPath());
        QuestionList list;
        Load(list);
        Answer(list, {"A"});
        PracticeMarks marks;
        SessionRecorder recorder;
        recorder.Start(SessionKind::Bank, "练习一");
        recorder.RecordPractice(history, *m_module, list, marks.Write(*m_module, list));
        QVERIFY(!ReadStudyFigures(history, *m_module).Empty());
        StudyHistory same(HistoryPath());
        QVERIFY(ReadStudyFigures(same, *fewer.Open()).Empty());
    }

    void passLine_data() {
        QTest::addColumn<QStringList>("bands");  // "不及格 0" / "合格 60": grade and lowest score
        QTest::addColumn<int>("line");            // -1: none
        QTest::newRow("fail below passes") << QStringList{"不及格 0", "合格 60", "优秀 80"} << 60;
        QTest::newRow("unordered") << QStringList{"优秀 90", "不及格 0", "合格 70"} << 70;
        QTest::newRow("no fail grade") << QStringList{"合格 60", "优秀 80"} << -1;
        QTest::newRow("only a fail grade") << QStringList{"不及格 0"} << -1;
        QTest::newRow("fail above the passes") << QStringList{"合格 0", "不及格 50"} << -1;
        QTest::newRow("no bands") << QStringList{} << -1;
    }
    void passLine() {
        QFETCH(QStringList, bands);
        QFETCH(int, line);
        std::vector<ScoreBand> table;
        for (const QString& band : bands)
            table.push_back({band.section(' ', 1).toLongLong(), 100, band.section(' ', 0, 0), "", ""});
        const std::optional<double> found = PassLine(table);
        QCOMPARE(found ? int(*found) : -1, line);
    }

    void weakestFirst() {
        std::vector<ChapterFigures> chapters{
            {"从未做过，错2", 0, 0, 0, 2}, {"半对", 4, 2, 4, 0},  {"全对", 3, 3, 3, 0},
            {"从未做过", 0, 0, 0, 0},      {"半对，错1", 2, 1, 2, 1}, {"三成", 10, 3, 8, 5}};
        SortWeakestFirst(chapters);
        QStringList order;
        for (const ChapterFigures& c : chapters)
            order << c.chapter;
        QCOMPARE(order, (QStringList{"三成", "半对，错1", "半对", "全对", "从未做过，错2", "从未做过"}));
    }

    // The window's figures from a small record: totals, exams oldest first,
    // the pass line from the bands, chapters weakest first with the
    // questions marked wrong in the bank now.
    void figuresFromARecord() {
        StudyHistory history(HistoryPath());
        QuestionList list;
        Load(list);
        PracticeMarks marks;
        SessionRecorder practice;
        practice.Start(SessionKind::Bank, "练习一");
        Answer(list, {"A", "A", "C", "B"});  // chapter 1 all right, chapter 2 all wrong
        practice.RecordPractice(history, *m_module, list, marks.Write(*m_module, list));
        for (double score : {55.0, 82.5}) {
            ExamMarks exam;
            SessionRecorder recorder;
            recorder.Start(SessionKind::Exam, "模拟考试");
            ExamScore result = exam.ScoreExam(*m_module, list);
            result.score = score;
            recorder.RecordExam(history, *m_module, list, result, score < 60 ? "不及格" : "优秀", 60);
        }
        const StudyFigures f = ReadStudyFigures(history, *m_module);
        QVERIFY(!f.Empty());
        QCOMPARE(f.questionsPractised, 4);
        // Each exam judges its paper afresh: three passes over the four questions.
        QCOMPARE((QList<int>{f.judged, f.right}), (QList<int>{12, 6}));
        QCOMPARE(f.examsTaken, 2);
        QCOMPARE(f.exams.at(0).score, 55.0);
        QCOMPARE(f.lastScore, std::optional<double>(82.5));
        QCOMPARE(f.bestScore, std::optional<double>(82.5));
        QCOMPARE(f.passLine, std::optional<double>(60));
        QCOMPARE(f.bands.front().MinDF, 0);
        QCOMPARE(f.chapters.size(), size_t(2));
        QCOMPARE(f.chapters[0].chapter, QString("第二章"));
        QCOMPARE((QList<int>{f.chapters[0].judged, f.chapters[0].right, f.chapters[0].seen, f.chapters[0].wrongNow}),
                 (QList<int>{6, 0, 2, 2}));
        QCOMPARE(f.chapters[1].RightRate(), std::optional<double>(1.0));
        QCOMPARE(f.sessions.front().kind, QString("exam"));
    }

    // What a spreadsheet program reads back: the BOM, the Chinese text, a
    // row per judgement beside its session, a session without any on its
    // own, quotes and commas intact, formulas disarmed, numbers with a dot.
    void csvRoundTrip() {
        HistorySession practice;
        practice.id = 1;
        practice.kind = "category";
        practice.name = "第一章,\"甲\"\n乙";
        practice.startedAt = 100;
        practice.endedAt = 200;
        practice.questions = practice.answered = 2;
        practice.right = 1;
        HistorySession exam;
        exam.id = 2;
        exam.kind = "exam";
        exam.name = "=HYPERLINK(\"x\")";
        exam.startedAt = 300;
        exam.endedAt = 400;
        exam.questions = 1;
        exam.score = 82.5;
        exam.fullScore = 100;
        exam.grade = "良好";
        exam.secondsUsed = 95;
        const std::vector<HistoryAnswer> answers{{1, "Q1", "第一章", "单选", "A", true, 200},
                                                 {1, "Q2", "-第二章", "多选", "ABD", false, 200}};
        const QByteArray bytes = StudyRecordCsv({exam, practice}, answers);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));

        QTemporaryDir folder;
        const QString path = folder.filePath("记录.csv");
        QCOMPARE(SaveStudyRecordCsv(path, bytes), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = ParseCsv(QString::fromUtf8(file.readAll().mid(3)));
        QCOMPARE(rows.size(), 4);
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), 16);
        QCOMPARE(rows[0].mid(0, 4), (QStringList{"开始时间", "结束时间", "类型", "名称"}));
        QCOMPARE(rows[1].mid(2, 2), (QStringList{"分类练习", "第一章,\"甲\"\n乙"}));
        QCOMPARE(rows[1].mid(11), (QStringList{"Q1", "第一章", "单选", "A", "对"}));
        QCOMPARE(rows[2].mid(11), (QStringList{"Q2", "'-第二章", "多选", "ABD", "错"}));
        QCOMPARE(rows[3].mid(2, 2), (QStringList{"模拟考试", "'=HYPERLINK(\"x\")"}));
        QCOMPARE(rows[3].mid(7, 4), (QStringList{"82.5", "100", "良好", "95"}));
        QCOMPARE(rows[3].mid(11), (QStringList{"", "", "", "", ""}));

        // A file that cannot be written is reported and nothing is left behind.
        QVERIFY(!SaveStudyRecordCsv(folder.filePath("no/such/folder/x.csv"), bytes).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
