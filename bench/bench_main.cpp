// Times the program's data operations on generated banks against the same
// work done with the plain SQLite C API, and prints the ratios.
#include "exam/ExamScoring.h"
#include "lists/ExamPaper.h"
#include "lists/PracticeLoaders.h"
#include "lists/QuestionList.h"
#include "practice/PracticeMarks.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/SqlDatabase.h"
#include "store/Tdm.h"

#include "ui/QuestionView.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

QString Key(int i) { return QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')); }

void MakeBank(const QString& path, int questions, bool withIndexes) {
    SqlDatabase db;
    db.Open(path, BankKey(), SqlDatabase::Mode::Create);
    BankSchema::Create(db, withIndexes);
    db.Exec(QStringLiteral("begin"));
    SqlStatement insert = db.Prepare(QStringLiteral(
        "insert into BankTestlib (TitleID, Titles, TitleItems, QuestionTypes, TitleValue, TitleAnswer, "
        "TitleAnalysis, FilesExt, IsFiles, TopicTypes, ExamName, Sections, Subjects, ErrorNum, ErrorTitle) "
        "values (?, ?, ?, ?, '1', 'A', ?, '', '', '章节练习', ?, ?, '01', 0, '')"));
    const QStringList types{QStringLiteral("单选"), QStringLiteral("多选"), QStringLiteral("判断")};
    // Twenty practice banks of questions / 20 each, types in turn.
    for (int i = 0; i < questions; ++i) {
        insert.Reset();
        insert.Bind({Key(i),
                     QStringLiteral("在生产经营单位的安全生产管理中，下列关于第%1题的说法正确的是哪一项？").arg(i),
                     QStringLiteral("应当建立健全安全生产责任制|应当组织制定安全操作规程|应当保证安全投入|以上都对"),
                     types[i % 3], QStringLiteral("依据有关规定，生产经营单位应当履行上述职责，本题选A。"),
                     QStringLiteral("练习%1").arg(i % 20), QStringLiteral("第%1章").arg(i % 12)});
        insert.Step();
    }
    db.Exec(QStringLiteral("commit"));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeMs(int runs, const std::function<void(int)>& work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        work(run);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return Median(times);
}

KeyedUpdate MarksBatch(int questions, int changes, int run) {
    KeyedUpdate update{QStringLiteral("BankTestlib"), QStringLiteral("TitleID"), false, {}};
    const int stride = questions / changes;
    for (int i = 0; i < changes; ++i)
        update.rows.push_back({Key(i * stride), {{QStringLiteral("ErrorNum"), run + 1},
                                                 {QStringLiteral("ErrorTitle"), QStringLiteral("Y")}}});
    return update;
}

// The same updates as plain keyed UPDATE statements in one transaction.
void PlainMarks(sqlite3* db, int questions, int changes, int run) {
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "update BankTestlib set ErrorNum = ?, ErrorTitle = 'Y' where TitleID = ?", -1, &stmt,
                       nullptr);
    const int stride = questions / changes;
    for (int i = 0; i < changes; ++i) {
        const QByteArray key = Key(i * stride).toUtf8();
        sqlite3_bind_int(stmt, 1, run + 1);
        sqlite3_bind_text(stmt, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

struct PlainRecord {
    QString id, title, items, type, value, answer, analysis, ext;
};

// The bank practice's three statements, stepped with the C API and copied into strings.
std::vector<PlainRecord> PlainBankLoad(sqlite3* db, const QByteArray& bank) {
    std::vector<PlainRecord> records;
    for (const char* type : {"单选", "多选", "判断"}) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "select * from BankTestlib where TopicTypes like '%练习%' and ExamName=? and QuestionTypes=?",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, bank.constData(), int(bank.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
        auto text = [stmt](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                     sqlite3_column_bytes(stmt, column));
        };
        while (sqlite3_step(stmt) == SQLITE_ROW)
            records.push_back({text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)});
        sqlite3_finalize(stmt);
    }
    return records;
}

// Marks of wrong answers as plain keyed updates in one transaction.
void PlainWrongMarks(sqlite3* db, const QStringList& keys) {
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "update BankTestlib set ErrorNum = ErrorNum + 1, ErrorTitle = 'Y' where TitleID = ?", -1,
                       &stmt, nullptr);
    for (const QString& key : keys) {
        const QByteArray utf8 = key.toUtf8();
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

// The paper's three statements with the same order suffixes, stepped with
// the C API for as many rows as each type takes.
std::vector<PlainRecord> PlainExamPaper(sqlite3* db, const TQuesNumInfo& info, const QStringList& suffixes) {
    std::vector<PlainRecord> records;
    const std::pair<const char*, int> parts[] = {
        {"单选", info.RadioNum}, {"多选", info.MultiSelectNum}, {"判断", info.JudgeNum}};
    for (int p = 0; p < 3; ++p) {
        const QByteArray sql = (QStringLiteral("select * from BankTestlib where QuestionTypes = ?") + suffixes[p]).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, parts[p].first, -1, SQLITE_STATIC);
        auto text = [stmt](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                     sqlite3_column_bytes(stmt, column));
        };
        for (int taken = 0; taken < parts[p].second && sqlite3_step(stmt) == SQLITE_ROW; ++taken)
            records.push_back({text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)});
        sqlite3_finalize(stmt);
    }
    return records;
}

// An exam's marks as plain keyed updates in one transaction: wrong +1 and
// 'Y', right 0 and 'N'.
void PlainExamMarks(sqlite3* db, const QuestionList& paper) {
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* wrong = nullptr;
    sqlite3_stmt* right = nullptr;
    sqlite3_prepare_v2(db, "update BankTestlib set ErrorNum = ErrorNum + 1, ErrorTitle = 'Y' where TitleID = ?", -1,
                       &wrong, nullptr);
    sqlite3_prepare_v2(db, "update BankTestlib set ErrorNum = 0, ErrorTitle = 'N' where TitleID = ?", -1, &right,
                       nullptr);
    for (const AAskInfo& record : paper.FQuestions) {
        if (record.AskAnswer.isEmpty() && record.IsError != QStringLiteral("Y"))
            continue;
        sqlite3_stmt* stmt = record.IsError == QStringLiteral("Y") ? wrong : right;
        const QByteArray key = record.AskID.toUtf8();
        sqlite3_bind_text(stmt, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(wrong);
    sqlite3_finalize(right);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

void PrintRow(const char* operation, const char* size, double ours, double baseline) {
    std::printf("%-44s %-22s %10.1f %10.1f %7.2fx\n", operation, size, ours, baseline, ours / baseline);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The question view is measured offscreen; no window ever shows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    constexpr int questions = 100000;
    constexpr int changes = 10000;
    constexpr int runs = 5;

    std::printf("Generating banks of %d questions in %s ...\n", questions, qPrintable(dir.path()));
    QDir(dir.path()).mkpath(QStringLiteral("indexed"));
    QDir(dir.path()).mkpath(QStringLiteral("plain"));
    MakeBank(dir.filePath(QStringLiteral("indexed/QuestionDB.dll")), questions, true);
    MakeBank(dir.filePath(QStringLiteral("plain/QuestionDB.dll")), questions, false);

    std::printf("\n%-44s %-22s %10s %10s %8s\n", "operation", "size", "ours ms", "base ms", "ratio");

    Tdm indexed;
    indexed.BankDirectory = dir.filePath(QStringLiteral("indexed"));
    indexed.Connect();
    Tdm unindexed;
    unindexed.BankDirectory = dir.filePath(QStringLiteral("plain"));
    unindexed.Connect();

    // The baseline runs on its own connection to the indexed bank.
    SqlDatabase baselineDb;
    baselineDb.Open(indexed.BankPath(), BankKey());
    const double baseline = TimeMs(runs, [&](int run) { PlainMarks(baselineDb.Handle(), questions, changes, run); });
    const double oursIndexed =
        TimeMs(runs, [&](int run) { indexed.UpdateInTransaction(MarksBatch(questions, changes, run)); });
    const double oursPlain =
        TimeMs(runs, [&](int run) { unindexed.UpdateInTransaction(MarksBatch(questions, changes, run)); });

    PrintRow("marks: 10,000 keyed updates, one transaction", "100,000, indexed", oursIndexed, baseline);
    PrintRow("marks: 10,000 keyed updates, one transaction", "100,000, no index", oursPlain, baseline);

    // A bank practice of 5,000 questions out of 100,000.
    const QString bank = QStringLiteral("练习3");
    QuestionList list;
    const double oursLoad = TimeMs(runs, [&](int) { LoadPracticeBank(indexed, list, QStringLiteral("练习"), bank); });
    size_t plainCount = 0;
    const double baseLoad = TimeMs(runs, [&](int) { plainCount = PlainBankLoad(baselineDb.Handle(), bank.toUtf8()).size(); });
    PrintRow("bank practice load (3 queries)", "5,000 of 100,000", oursLoad, baseLoad);
    if (size_t(list.Count()) != plainCount)
        std::printf("  (row counts differ: %d vs %zu)\n", list.Count(), plainCount);

    // The end of that practice with every question answered wrong: 5,000 marks.
    for (auto& record : list.FQuestions)
        record.StoreAnswer(QStringLiteral("X"));
    QStringList keys;
    for (const auto& record : list.FQuestions)
        keys << record.AskID;
    const double oursMarks = TimeMs(runs, [&](int) { PracticeMarks().Write(indexed, list); });
    const double baseMarks = TimeMs(runs, [&](int) { PlainWrongMarks(baselineDb.Handle(), keys); });
    PrintRow("practice marks pass (wrong: +1, 'Y')", "5,000 of 100,000", oursMarks, baseMarks);
    const double oursMarksPlain = TimeMs(runs, [&](int) { PracticeMarks().Write(unindexed, list); });
    PrintRow("practice marks pass, bank without index", "5,000 of 100,000", oursMarksPlain, baseMarks);
    // A mock exam of 100 / 50 / 50 questions drawn from the whole bank.
    indexed.DB.Exec(QStringLiteral("insert into TitleTypeValue (RadioNum, MultiSelectNum, JudgeNum, ExamTime) "
                                   "values ('100', '50', '50', 90)"));
    const TQuesNumInfo composition = ReadExamComposition(indexed);
    // Both sides draw the same orders: run r uses three outcomes picked by r.
    auto ordersOfRun = [](int run) {
        QStringList orders;
        for (int part = 0; part < 3; ++part)
            orders << ExamOrderSuffixes()[(run * 3 + part) % 16];
        return orders;
    };
    QuestionList paper;
    const int paperRuns = 16;
    const double oursPaper = TimeMs(paperRuns, [&](int run) {
        const QStringList orders = ordersOfRun(run);
        int part = 0;
        BuildExamPaper(indexed, composition, paper, [&] { return orders[part++]; });
    });
    size_t plainPaper = 0;
    const double basePaper = TimeMs(paperRuns, [&](int run) {
        plainPaper = PlainExamPaper(baselineDb.Handle(), composition, ordersOfRun(run)).size();
    });
    PrintRow("exam paper (3 queries, 16 orders)", "200 of 100,000", oursPaper, basePaper);
    if (size_t(paper.Count()) != plainPaper)
        std::printf("  (paper sizes differ: %d vs %zu)\n", paper.Count(), plainPaper);

    // Its hand-in: a third wrong, a third right, a third unanswered.
    for (int i = 0; i < paper.Count(); ++i) {
        if (i % 3 == 0)
            paper.At(i).StoreAnswer(QStringLiteral("X"));
        else if (i % 3 == 1)
            paper.At(i).StoreAnswer(paper.At(i).RightAnswer);
    }
    const double oursScore = TimeMs(runs, [&](int) { ExamMarks().ScoreExam(indexed, paper); });
    const double baseScore = TimeMs(runs, [&](int) { PlainExamMarks(baselineDb.Handle(), paper); });
    PrintRow("exam scoring (marks of one paper)", "200 of 100,000", oursScore, baseScore);
    const double oursScorePlain = TimeMs(runs, [&](int) { ExamMarks().ScoreExam(unindexed, paper); });
    PrintRow("exam scoring, bank without index", "200 of 100,000", oursScorePlain, baseScore);

    // Showing a question with a 1-megapixel picture against decoding it alone.
    QImage picture(1000, 1000, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        for (int y = 0; y < 1000; y += 25)
            for (int x = 0; x < 1000; x += 25)
                painter.fillRect(x, y, 25, 25, QColor((x * 7) % 256, (y * 3) % 256, (x + y) % 256));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 90);
    indexed.DB.Exec(QStringLiteral("begin"));
    {
        SqlStatement insert = indexed.DB.Prepare(QStringLiteral("insert into BankTestPic (TitleID, TitlePic) values (?, ?)"));
        insert.Bind({Key(0), jpeg});
        insert.Step();
    }
    indexed.DB.Exec(QStringLiteral("commit"));
    QuestionList shown;
    LoadPracticeBank(indexed, shown, QStringLiteral("练习"), QStringLiteral("练习0"));
    shown.At(0).FileExt = QStringLiteral(".jpg");
    dm = &indexed;
    QuestionView view(QuestionView::Mode::Practice);
    view.SetList(&shown);
    const double oursShow = TimeMs(runs * 2, [&](int) { view.ShowQuestion(0); });
    const double baseShow = TimeMs(runs * 2, [&](int) {
        QImage decoded;
        decoded.loadFromData(jpeg, "JPG");
    });
    PrintRow("ShowQuestion, 1-megapixel JPEG", "offscreen", oursShow, baseShow);
    dm = nullptr;

    // Memory with every question of the bank in one list.
    QuestionList everything;
    everything.AppendQuery(indexed, QStringLiteral("select * from BankTestlib"), {});
    everything.FinishLoad();
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS"))
                std::printf("\nresident memory with a list of %d questions loaded: %s\n", everything.Count(),
                            line.mid(6).trimmed().constData());

    std::printf("\nbaselines: the same statements through the plain SQLite C API on the indexed bank; "
                "times are medians of %d runs\n",
                runs);
    return 0;
}
