// Times the program's data operations on generated banks against the same
// work done with the plain SQLite C API, and prints the ratios.
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/SqlDatabase.h"
#include "store/Tdm.h"

#include <QCoreApplication>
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

void PrintRow(const char* operation, const char* size, double ours, double baseline) {
    std::printf("%-44s %-22s %10.1f %10.1f %7.2fx\n", operation, size, ours, baseline, ours / baseline);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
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
    std::printf("\nbaseline: plain 'update ... where TitleID = ?' statements on the indexed bank (median of %d)\n",
                runs);
    return 0;
}
