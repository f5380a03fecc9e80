// Times the program's operations on generated banks against the same work
// done with the plain SQLite C API (or bare Qt) in the same run, and prints
// one table of medians and ratios. It never passes or fails on time.
#include "BankIndexes.h"
#include "ResidentMemory.h"
#include "common/PubClass.h"
#include "exam/ExamScoring.h"
#include "lists/ExamPaper.h"
#include "lists/PracticeLoaders.h"
#include "lists/QuestionList.h"
#include "practice/PracticeMarks.h"
#include "practice/Progress.h"
#include "store/BankIdentity.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/HistoryDb.h"
#include "store/SqlDatabase.h"
#include "store/Tdm.h"
#include "ui/QuestionView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

// Each timed row uses this many pairs unless it asks for more. With five, Median returns the third
// of the sorted times.
constexpr int kRuns = 5;

// Keys are zero-padded to six digits, so Key(5) is "T000005". This keeps text order equal to
// numeric order for banks of up to a million questions. The view benchmark finds its question by
// building the key the same way.
QString Key(int i) { return QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')); }

// ---------------------------------------------------------------- generated banks

// Question text of realistic length, drawn from phrases of the trade.
class TextMaker {
public:
    // Picks a target length uniformly in [minChars, maxChars], appends randomly chosen phrases
    // until the text reaches it, then cuts the last phrase short. Make(0, 300) can return an empty
    // string. Lengths count UTF-16 units, one per Chinese character.
    QString Make(int minChars, int maxChars) {
        const int length = std::uniform_int_distribution<int>(minChars, maxChars)(m_rng);
        QString text;
        while (text.size() < length)
            text += kPhrases[std::uniform_int_distribution<size_t>(0, std::size(kPhrases) - 1)(m_rng)];
        text.truncate(length);
        return text;
    }
    std::mt19937& Rng() { return m_rng; }

private:
    static constexpr const char16_t* kPhrases[] = {
        u"生产经营单位应当", u"建立健全安全生产责任制，", u"组织制定本单位安全生产规章制度和操作规程，",
        u"保证安全生产投入的有效实施，", u"督促、检查本单位的安全生产工作，", u"及时消除生产安全事故隐患；",
        u"从业人员发现直接危及人身安全的紧急情况时，", u"有权停止作业或者在采取可能的应急措施后撤离作业场所。",
        u"下列说法中正确的是", u"灭火器的压力表指针应当位于绿色区域，", u"电气设备的金属外壳必须可靠接地，",
        u"危险化学品的储存应当符合国家标准，", u"特种作业人员必须经专门的安全作业培训，", u"取得相应资格，方可上岗作业。"};
    // Every TextMaker starts from this fixed seed. Generated banks and sources of one size
    // therefore get the same text on every run of the benchmark.
    std::mt19937 m_rng{20261212};
};

// Pictures of 100 to 300 KB: a noisy gradient saved at a quality that lands
// each one near its target size.
std::vector<QByteArray> MakePictures() {
    std::vector<QByteArray> pictures;
    // Fixed seed, so the noise and the encoded sizes repeat from run to run.
    std::mt19937 rng(7);
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Noise of 0 to 63 is added to each channel, with every sum wrapped by % 256. The
            // picture keeps detail for the encoder to spend bytes on, instead of a smooth
            // gradient.
            const int noise = int(rng() % 64);
            image.setPixel(x, y, qRgb((x / 3 + noise) % 256, (y / 2 + noise) % 256, (x + y + noise) % 256));
        }
    // Seven targets (110, 140, 170, 200, 230, 260 and 290 KB) give one picture each.
    for (int target = 110; target <= 290; target += 30) {
        QByteArray best;
        // Quality rises in steps of 4 from 30 to 98, and the loop stops at the first encoding that
        // reaches the target. When none reaches it, best holds the quality-98 encoding, so that
        // picture stays under its target.
        for (int quality = 30; quality <= 98; quality += 4) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG", quality);
            best = jpeg;
            // The target is in KB: the first one needs 110 * 1024 = 112,640 bytes.
            if (jpeg.size() >= target * 1024)
                break;
        }
        pictures.push_back(best);
    }
    return pictures;
}

// A small movie: one frame with a background colour and some metadata.
QByteArray MakeMovie() {
    // The body is built first because the header written last carries the total length, which
    // depends on the body's size.
    QByteArray body;
    // 550 x 400 pixels in twips, 5-bit field size 15.
    body += QByteArray::fromHex("78000fa000000fa000");
    body += QByteArray::fromHex("000c0100");  // 12 frames a second, one frame
    // The tag body is 9 + 1500 + 10 bytes of text plus the trailing NUL, 1,520 bytes in all. This
    // is what the length written below carries.
    const QByteArray metadata = QByteArray("<rdf:RDF>") + QByteArray(1500, 'x') + "</rdf:RDF>" + '\0';
    // The tag number goes in the upper ten bits, and all six low bits are set. The explicit 32-bit
    // length written next then gives the record's size.
    const quint16 longTag = quint16((77 << 6) | 0x3f);
    // The two header bytes are written low byte first, as are both length fields below.
    body += char(longTag & 0xff);
    body += char(longTag >> 8);
    const quint32 length = quint32(metadata.size());
    // The 1,520-byte length becomes four little-endian bytes: 0xF0, 0x05, 0x00, 0x00.
    for (int shift = 0; shift < 32; shift += 8)
        body += char((length >> shift) & 0xff);
    body += metadata;
    body += QByteArray::fromHex("4302ffffff");  // SetBackgroundColor white
    body += QByteArray::fromHex("40000000");    // ShowFrame, End
    // Four bytes of signature and version come first, then the total length as four little-endian
    // bytes.
    QByteArray movie("FWS\x08", 4);
    // The total counts the body plus the 8 header bytes: the 4 just written and the 4 length bytes
    // that follow.
    const quint32 total = quint32(body.size() + 8);
    for (int shift = 0; shift < 32; shift += 8)
        movie += char((total >> shift) & 0xff);
    return movie + body;
}

// main builds this once and passes it everywhere. Every generated bank and the large source
// therefore carry the same picture and movie bytes.
struct Media {
    std::vector<QByteArray> pictures = MakePictures();
    QByteArray movie = MakeMovie();
};

// A bank of n questions: twenty practice banks, twelve chapters, the three
// types in turn, one in ten with a picture and one in a hundred with a movie,
// one in ten answered wrong once and one in ten twice. Indexed, it has the
// indexes the bank tool builds; otherwise none at all, as a bank made
// elsewhere may come.
void MakeBank(const QString& path, int n, bool withIndexes, const Media& media) {
    SqlDatabase db;
    db.Open(path, BankKey(), SqlDatabase::Mode::Create);
    // One transaction covers every insert and the index build. Without it, each insert would
    // commit on its own, and generating 100,000 rows would take far longer than the benchmarks.
    db.Exec(QStringLiteral("begin"));
    // Rows first, indexes after, as the bank tool builds a bank.
    BankSchema::Create(db, false);
    SqlStatement question = db.Prepare(QStringLiteral(
        "insert into BankTestlib (TitleID, Titles, TitleItems, QuestionTypes, TitleValue, TitleAnswer, "
        "TitleAnalysis, FilesExt, IsFiles, TopicTypes, ExamName, Sections, Subjects, ErrorNum, ErrorTitle) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, '章节练习', ?, ?, '01', ?, ?)"));
    SqlStatement file = db.Prepare(QStringLiteral("insert into BankTestPic (TitleID, TitlePic) values (?, ?)"));
    TextMaker text;
    const QStringList types{QStringLiteral("单选"), QStringLiteral("多选"), QStringLiteral("判断")};
    for (int i = 0; i < n; ++i) {
        // Types rotate single, multi, judge by i % 3. Judge questions get the fixed two items; the
        // other two types get four generated options joined by '|'.
        const int type = i % 3;
        QString items;
        if (type == 2) {
            items = QStringLiteral("正确|错误");
        } else {
            QStringList options;
            for (int o = 0; o < 4; ++o)
                options << text.Make(5, 30);
            items = options.join(QLatin1Char('|'));
        }
        // i % 10 == 5 and i % 100 == 7 never hold together, because 7 % 10 is 7. No question has
        // both media: about one in ten gets a picture and one in a hundred a movie.
        const bool picture = i % 10 == 5;
        const bool movie = i % 100 == 7;
        // i % 10 of 1 gives one wrong answer, 2 gives two, and every other row gives none.
        // ErrorTitle is 'Y' exactly when the count is non-zero.
        const int wrong = i % 10 == 1 ? 1 : i % 10 == 2 ? 2 : 0;
        // Reset before Bind lets one prepared statement serve every row.
        question.Reset();
        // Values follow the column list above. Multi-select rows get value "2" and answer "AC",
        // others "1" and "A". ExamName cycles 练习0 to 练习19 and Sections 第0章 to 第11章 by i.
        question.Bind({Key(i), text.Make(20, 200), items, types[type], type == 1 ? QStringLiteral("2") : QStringLiteral("1"),
                       type == 1 ? QStringLiteral("AC") : QStringLiteral("A"), text.Make(0, 300),
                       picture ? QStringLiteral(".jpg") : movie ? QStringLiteral(".swf") : QString(),
                       picture || movie ? QStringLiteral("1") : QString(), QStringLiteral("练习%1").arg(i % 20),
                       QStringLiteral("第%1章").arg(i % 12), wrong, wrong ? QStringLiteral("Y") : QStringLiteral("N")});
        question.Step();
        if (picture || movie) {
            file.Reset();
            // Pictures rotate by i / 10 over the seven made. Question 5 gets picture 0, question
            // 15 picture 1, and question 75 picture 0 again. Movie rows all get the same movie.
            file.Bind({Key(i), movie ? media.movie : media.pictures[size_t(i / 10) % media.pictures.size()]});
            file.Step();
        }
    }
    // Holds 100 single, 50 judge and 50 multi-select questions, the 100/50/50 composition the exam
    // row later builds its paper from.
    db.Exec(QStringLiteral("insert into TitleTypeValue (SoftTitle, RadioNum, JudgeNum, MultiSelectNum, RadioValue, "
                           "JudgeValue, MultiSelectValue, TheProblem, ExamTime, ExamMemo) values "
                           "('安全生产知识练习系统', '100', '50', '50', '0.5', '0.5', '1', '考试须知', 90, '')"));
    SqlStatement images = db.Prepare(QStringLiteral(
        "insert into ImageInfo (BackPic1, BackPic2, ExamFZ, FZFile, SoftHelp, HelpFile) values (?, ?, ?, ?, ?, ?)"));
    // The first and last generated pictures, plus two 20,000-byte page blobs.
    images.Bind({media.pictures.front(), media.pictures.back(), QStringLiteral("regulations.html"),
                 QByteArray(20000, 'r'), QStringLiteral("help.html"), QByteArray(20000, 'h')});
    images.Step();
    db.Exec(QStringLiteral("insert into LXInfo (Phone, EMail, QQ) values ('010-12345678', 'help@example.com', '12345')"));
    // Two grade bands: 0 up to 60 and 60 up to 101.
    db.Exec(QStringLiteral("insert into dfInfo (MinDF, MaxDF, Titles, Msg, LenMsg) values "
                           "(0, 60, '不及格', '继续努力', ''), (60, 101, '及格', '成绩合格', '')"));
    // Indexes are built after all rows, still inside the open transaction. The unindexed bank
    // skips this and has none.
    if (withIndexes)
        BankIndexes::Create(db);
    db.Exec(QStringLiteral("commit"));
}

// ---------------------------------------------------------------- timing and the table

double Median(std::vector<double> values) {
    // Takes the vector by value and sorts the copy. Index size / 2 is the middle of an odd count
    // and the upper of the two middle values of an even one, for example the sixth of ten.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Ours and the baseline take turns, so a busy moment of the machine falls on both.
std::pair<double, double> TimePair(int runs, const std::function<void(int)>& ours,
                                   const std::function<void(int)>& baseline) {
    std::vector<double> oursTimes, baseTimes;
    // Each run times ours, then the baseline, back to back. The run index goes to both, so rows
    // can vary their work per run (exam orders, saved progress values) the same way on each side.
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        ours(run);
        oursTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
        // The clock restarts only after ours is recorded, so the baseline's time leaves out the
        // bookkeeping between the two.
        clock.restart();
        baseline(run);
        baseTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return {Median(oursTimes), Median(baseTimes)};
}

// Pads to a width in terminal columns: Chinese characters take two.
QString Padded(const QString& text, int columns) {
    // Counts each UTF-16 unit at or above U+1100 as two columns and everything else as one. "练习3"
    // is 5 columns, so padding it to 46 adds 41 spaces. Text wider than columns is neither padded
    // nor cut.
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return text + QString(qMax(0, columns - width), QLatin1Char(' '));
}

void PrintRow(const QString& operation, const QString& size, double ours, double baseline) {
    // The ratio is ours / baseline. 1.00x is equal; above 1, ours is slower.
    std::printf("%s %s %10.2f %10.2f %7.2fx\n", qPrintable(Padded(operation, 46)), qPrintable(Padded(size, 24)), ours,
                baseline, ours / baseline);
    // Flushed after each row, so rows appear as they finish during runs that take minutes.
    std::fflush(stdout);
}

// The English locale groups digits with commas: 100000 prints as "100,000", whatever the system
// locale.
QString Count(int n) { return QLocale(QLocale::English).toString(n); }

// ---------------------------------------------------------------- baselines through the C API

struct PlainRow {
    // Blob columns go to bytes. Every other column (text, numbers, NULL) goes to text through
    // sqlite3_column_text, so the baseline pays for a copy of every value, as a loader filling
    // records would.
    std::vector<QString> text;
    std::vector<QByteArray> bytes;
};

// Steps a statement and copies every column of every row.
std::vector<PlainRow> PlainRows(sqlite3_stmt* stmt, int limit = -1) {
    std::vector<PlainRow> rows;
    const int columns = sqlite3_column_count(stmt);
    // The limit is checked before stepping, so no row beyond it is stepped. A negative limit reads
    // until sqlite3_step returns anything other than SQLITE_ROW.
    while ((limit < 0 || int(rows.size()) < limit) && sqlite3_step(stmt) == SQLITE_ROW) {
        PlainRow row;
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_BLOB)
                row.bytes.emplace_back(static_cast<const char*>(sqlite3_column_blob(stmt, c)),
                                       sqlite3_column_bytes(stmt, c));
            else
                row.text.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                     sqlite3_column_bytes(stmt, c)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The statement a loader runs, with its values bound, stepped with the C API.
size_t PlainQuery(sqlite3* db, const QString& sql, const SqlParams& params, int limit = -1) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    // Positional values are bound as UTF-8 text at 1-based indexes, whatever their QVariant type.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because value is destroyed at the end of each
    // iteration.
    for (int i = 0; i < params.positional.size(); ++i) {
        const QByteArray value = params.positional[i].toString().toUtf8();
        sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    // Named parameters are found by ":" plus the name and bound as 64-bit integers.
    for (const auto& named : params.named) {
        const QByteArray name = (QStringLiteral(":") + named.first).toUtf8();
        sqlite3_bind_int64(stmt, sqlite3_bind_parameter_index(stmt, name.constData()), named.second.toLongLong());
    }
    // Only the row count leaves. The copies PlainRows makes are the work being timed.
    const size_t count = PlainRows(stmt, limit).size();
    sqlite3_finalize(stmt);
    return count;
}

// Open with the key and read the three settings tables the main window shows.
void PlainStartupReads(const QByteArray& path) {
    sqlite3* db = nullptr;
    // No create flag is passed, so the bank file must already exist.
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = BankKey();
    // SQLCipher needs the key applied before any statement reads the encrypted file.
    sqlite3_key(db, key.constData(), int(key.size()));
    // The same three tables OurStartupReads opens. Each statement copies every column of every
    // row.
    for (const char* sql : {"select * from TitleTypeValue", "select * from ImageInfo", "select * from LXInfo"}) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        PlainRows(stmt);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

void OurStartupReads(const QString& directory) {
    // A new Tdm on every call, so each timed run includes connecting to the bank, as a start of
    // the program would.
    Tdm module;
    module.BankDirectory = directory;
    module.Connect();
    module.OpenTable(QStringLiteral("TitleTypeValue"));
    module.Tab.FieldByName(QStringLiteral("SoftTitle")).AsString();
    module.OpenTable(QStringLiteral("ImageInfo"));
    module.Tab.FieldByName(QStringLiteral("BackPic1")).AsBytes();
    module.Tab.FieldByName(QStringLiteral("BackPic2")).AsBytes();
    module.OpenTable(QStringLiteral("LXInfo"));
    for (const char* name : {"QQ", "Phone", "EMail"})
        module.Tab.FieldByName(QString::fromLatin1(name)).AsString();
}

// Keyed updates as plain UPDATE statements in one transaction.
void PlainUpdates(sqlite3* db, const char* sql, const std::vector<std::pair<QVariant, QString>>& rows) {
    // One transaction around all rows. The single statement is prepared once and reset after each
    // step.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // The key is always the last parameter. With one parameter it binds at 1 and the QVariant is
    // ignored. With two, as in "set Ver = ? where Name = ?", the value binds at 1 as an integer.
    const int keyIndex = sqlite3_bind_parameter_count(stmt);
    for (const auto& [value, key] : rows) {
        if (keyIndex == 2)
            sqlite3_bind_int64(stmt, 1, value.toLongLong());
        const QByteArray utf8 = key.toUtf8();
        // The key is rebound on every row. Reset keeps the old bindings, so each row overwrites
        // the ones it uses.
        sqlite3_bind_text(stmt, keyIndex, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

// An exam's marks as plain keyed updates: wrong +1 and 'Y', right 0 and 'N'.
void PlainExamMarks(sqlite3* db, const QuestionList& paper) {
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* wrong = nullptr;
    sqlite3_stmt* right = nullptr;
    sqlite3_prepare_v2(db, "update BankTestlib set ErrorNum = ErrorNum + 1, ErrorTitle = 'Y' where TitleID = ?", -1,
                       &wrong, nullptr);
    sqlite3_prepare_v2(db, "update BankTestlib set ErrorNum = 0, ErrorTitle = 'N' where TitleID = ?", -1, &right,
                       nullptr);
    for (const AAskInfo& record : paper.FQuestions) {
        // Unanswered questions not flagged 'Y' are skipped. Flagged ones get the increment;
        // answered ones not flagged are reset to 0 and 'N'.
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

// ---------------------------------------------------------------- the rows

struct Bank {
    QString directory;
    int size;
    bool indexed;
    // For example "100,000" for an indexed bank, or "100,000, no index" for the copy without
    // indexes.
    QString Label() const { return Count(size) + (indexed ? QString() : QStringLiteral(", no index")); }
};

// Times the data operations on bank. The baseline always runs on indexedTwin: the bank itself when
// indexed, otherwise the indexed bank of the same size.
void BenchDataRows(const Bank& bank, const Bank& indexedTwin) {
    Tdm module;
    module.BankDirectory = bank.directory;
    module.Connect();
    // The baseline runs on its own connection to the indexed bank.
    SqlDatabase baseDb;
    // Both sides open the file QuestionDB.dll inside the bank's directory.
    baseDb.Open(QDir(indexedTwin.directory).filePath(QStringLiteral("QuestionDB.dll")), BankKey());
    sqlite3* base = baseDb.Handle();
    const QString size = bank.Label();

    // Start-up reads and the three loads run only on indexed banks. BenchFilteredLoads compares
    // loads against the bank without indexes.
    if (bank.indexed) {
        // The baseline opens the same file ours connects to, passed as UTF-8 bytes to
        // sqlite3_open_v2.
        const QByteArray path = module.BankPath().toUtf8();
        const auto [ours, plain] =
            TimePair(kRuns, [&](int) { OurStartupReads(bank.directory); }, [&](int) { PlainStartupReads(path); });
        PrintRow(QStringLiteral("open bank + three settings reads"), size, ours, plain);
    }

    QuestionList list;
    if (bank.indexed) {
        const QString practiceBank = QStringLiteral("练习3");
        size_t plainCount = 0;
        const auto [ours, plain] = TimePair(
            kRuns, [&](int) { LoadPracticeBank(module, list, QStringLiteral("练习"), practiceBank); },
            [&](int) {
                // The baseline runs one query per question type with the bank name bound.
                // plainCount is reset each run, so after TimePair it holds the last run's total
                // for the check below.
                plainCount = 0;
                for (const char* type : {"单选", "多选", "判断"})
                    plainCount += PlainQuery(base,
                                             QStringLiteral("select * from BankTestlib where TopicTypes like '%练习%' "
                                                            "and ExamName=? and QuestionTypes=?"),
                                             SqlParams{practiceBank, QString::fromUtf8(type)});
            });
        PrintRow(QStringLiteral("bank practice load"), Count(list.Count()) + QStringLiteral(" of ") + size, ours, plain);
        // A mismatch only prints a note. The row is still printed above it.
        if (size_t(list.Count()) != plainCount)
            std::printf("  (row counts differ: %d vs %zu)\n", list.Count(), plainCount);

        // One PracticeQuery feeds both sides, so ours and the baseline run the same SQL with the
        // same parameters.
        const PracticeQuery all = BuildCategorySql(QString(), CategoryType::None);
        const auto [oursAll, plainAll] = TimePair(
            kRuns, [&](int) { LoadCategoryQuestions(module, list, all); },
            [&](int) { PlainQuery(base, all.sql, all.params); });
        PrintRow(QStringLiteral("category load \"全部\""), Count(list.Count()) + QStringLiteral(" of ") + size, oursAll,
                 plainAll);

        // Again one built query serves both sides. Ours receives the same arguments the SQL was
        // built from.
        const PracticeQuery review = BuildReviewSql(AllChaptersItem(), ReviewType::All, ReviewCount::Once);
        const auto [oursReview, plainReview] = TimePair(
            kRuns,
            [&](int) {
                LoadReviewQuestions(module, list, AllChaptersItem(), ReviewType::All, ReviewCount::Once);
            },
            [&](int) { PlainQuery(base, review.sql, review.params); });
        PrintRow(QStringLiteral("review load 全部章节/全部题型/答错1次的"), Count(list.Count()) + QStringLiteral(" of ") + size,
                 oursReview, plainReview);
    }

    // The end of a practice with up to 5,000 questions answered wrong.
    LoadCategoryQuestions(module, list, BuildCategorySql(QString(), CategoryType::None));
    // At most 5,000 questions are marked. A bank of 1,000 marks all 1,000.
    const int changed = std::min(5000, list.Count());
    std::vector<std::pair<QVariant, QString>> keys;
    for (int i = 0; i < changed; ++i) {
        // "X" matches no stored answer ("A" or "AC"), so every marked question counts as answered
        // wrong. Keys carry an empty QVariant because the baseline statement has a single
        // parameter.
        list.At(i).StoreAnswer(QStringLiteral("X"));
        keys.push_back({QVariant(), list.At(i).AskID});
    }
    {
        const auto [ours, plain] = TimePair(
            kRuns, [&](int) { PracticeMarks().Write(module, list); },
            [&](int) {
                PlainUpdates(base, "update BankTestlib set ErrorNum = ErrorNum + 1, ErrorTitle = 'Y' where TitleID = ?",
                             keys);
            });
        PrintRow(QStringLiteral("practice marks pass"), Count(changed) + QStringLiteral(" of ") + size, ours, plain);
    }
    if (!bank.indexed) {
        // Without an index the first keyed write of a session maps the keys;
        // the row above reuses that map. The program has them mapped in the
        // background as soon as the bank is open, and a practice loads before
        // its first marks are written. Each run here is a fresh connection.
        for (const bool prepared : {true, false}) {
            // Each run gets a fresh session that yields one pair of times. The row prints the
            // medians across the five sessions.
            std::vector<double> oursTimes, baseTimes;
            for (int run = 0; run < kRuns; ++run) {
                // A new session after the last one's writes, as a user's next start would be.
                Tdm session;
                session.BankDirectory = bank.directory;
                session.Connect();
                // The first pass maps the keys before the load; the second leaves mapping to the
                // first keyed write, which is what its row shows.
                if (prepared)
                    session.PrepareKeyMap(QStringLiteral("BankTestlib"), QStringLiteral("TitleID"));
                QuestionList loaded;
                LoadPracticeBank(session, loaded, QStringLiteral("练习"), QStringLiteral("练习3"));
                // With one run, TimePair returns that run's two times, and the medians are taken
                // outside.
                const auto [ours, plain] = TimePair(
                    1, [&](int) { PracticeMarks().Write(session, list); },
                    [&](int) {
                        PlainUpdates(base,
                                     "update BankTestlib set ErrorNum = ErrorNum + 1, ErrorTitle = 'Y' where TitleID = ?",
                                     keys);
                    });
                oursTimes.push_back(ours);
                baseTimes.push_back(plain);
            }
            PrintRow(prepared ? QStringLiteral("practice marks pass, first of a session")
                              : QStringLiteral("  the same, keys not mapped at open"),
                     Count(changed) + QStringLiteral(" of ") + size, Median(oursTimes), Median(baseTimes));
        }
    }

    if (bank.indexed) {
        const QString name = QStringLiteral("练习3");
        // Ten runs, each saving its own run number, so every write changes the stored value. The
        // baseline updates the same VerInfo row by name.
        const auto [ours, plain] = TimePair(
            kRuns * 2, [&](int run) { SaveProgress(module, name, run); },
            [&](int run) { PlainUpdates(base, "update VerInfo set Ver = ? where Name = ?", {{run, name}}); });
        PrintRow(QStringLiteral("SaveProgress"), size, ours, plain);
    }

    // The study record tells banks apart by a hash over the keys, worked out
    // once a run when the first practice ends: the plain side steps the same
    // keys in the same order and copies them.
    {
        // Both sides take the keys in the same order. Only ours hashes them.
        const auto [ours, plain] = TimePair(
            kRuns, [&](int) { BankIdentity(module.DB); },
            [&](int) { PlainQuery(base, QStringLiteral("select TitleID from BankTestlib order by TitleID"), {}); });
        PrintRow(QStringLiteral("bank identity (once a run)"), size, ours, plain);
    }

    // A mock exam of 100 / 50 / 50 drawn from the whole bank, and its hand-in.
    const TQuesNumInfo composition = ReadExamComposition(module);
    // Takes three consecutive suffixes out of 16: run 0 takes 0, 1, 2, and run 5 takes 15, 0, 1.
    // Since 3 and 16 share no factor, over 16 runs each suffix opens the first part exactly once.
    auto ordersOfRun = [](int run) {
        QStringList orders;
        for (int part = 0; part < 3; ++part)
            orders << ExamOrderSuffixes()[(run * 3 + part) % 16];
        return orders;
    };
    QuestionList paper;
    if (bank.indexed) {
        const std::pair<QString, int> parts[] = {{QStringLiteral("单选"), composition.RadioNum},
                                                 {QStringLiteral("多选"), composition.MultiSelectNum},
                                                 {QStringLiteral("判断"), composition.JudgeNum}};
        const auto [ours, plain] = TimePair(
            16,
            [&](int run) {
                const QStringList orders = ordersOfRun(run);
                int part = 0;
                // The callback hands out this run's suffixes in order through part++. orders holds
                // three, so BuildExamPaper may ask at most three times.
                BuildExamPaper(module, composition, paper, [&] { return orders[part++]; });
            },
            [&](int run) {
                const QStringList orders = ordersOfRun(run);
                for (int p = 0; p < 3; ++p)
                    PlainQuery(base, QStringLiteral("select * from BankTestlib where QuestionTypes = ?") + orders[p],
                               SqlParams{parts[p].first}, parts[p].second);
            });
        PrintRow(QStringLiteral("BuildExamPaper 100/50/50"), size, ours, plain);
    } else {
        // The bank without indexes gets one untimed paper from run 0's suffixes, so the scoring
        // row below has a paper to score on both kinds of bank.
        const QStringList orders = ordersOfRun(0);
        int part = 0;
        BuildExamPaper(module, composition, paper, [&] { return orders[part++]; });
    }
    // Every third question is answered "X" (wrong), the next with its right answer, and the third
    // left empty. PlainExamMarks skips empty answers unless they are flagged 'Y'.
    for (int i = 0; i < paper.Count(); ++i) {
        if (i % 3 == 0)
            paper.At(i).StoreAnswer(QStringLiteral("X"));
        else if (i % 3 == 1)
            paper.At(i).StoreAnswer(paper.At(i).RightAnswer);
    }
    // Both sides score the same paper five times, each on its own connection.
    const auto [ours, plain] = TimePair(
        kRuns, [&](int) { ExamMarks().ScoreExam(module, paper); }, [&](int) { PlainExamMarks(base, paper); });
    PrintRow(QStringLiteral("exam scoring (marks of one paper)"), size, ours, plain);
}

void BenchShowQuestion(const Bank& bank) {
    // A 1000 x 1000 picture of 25-pixel squares, 1,600 in all, saved as JPEG at quality 90.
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

    Tdm module;
    module.BankDirectory = bank.directory;
    module.Connect();
    {
        // Puts the large JPEG in question T000005's picture row. That question has a picture
        // because 5 % 10 == 5.
        SqlStatement update = module.DB.Prepare(QStringLiteral("update BankTestPic set TitlePic = ? where TitleID = ?"));
        update.Bind({jpeg, Key(5)});
        update.Step();
    }
    QuestionList shown;
    // 练习5 holds T000005, because MakeBank sets ExamName to 练习(i % 20) and 5 % 20 is 5.
    LoadPracticeBank(module, shown, QStringLiteral("练习"), QStringLiteral("练习5"));
    int index = 0;
    // A linear search that has no end check. It stops because the load above contains T000005.
    while (shown.At(index).AskID != Key(5))
        ++index;
    // The global dm points at this module only while the view runs. It is cleared before module
    // goes out of scope at the end of the function.
    dm = &module;
    QuestionView view(QuestionView::Mode::Practice);
    view.SetList(&shown);
    // The baseline only decodes the same JPEG. The ratio shows what showing the question costs
    // beyond decoding its picture. Ten runs each.
    const auto [ours, plain] = TimePair(
        kRuns * 2, [&](int) { view.ShowQuestion(index); },
        [&](int) {
            QImage decoded;
            decoded.loadFromData(jpeg, "JPG");
        });
    PrintRow(QStringLiteral("ShowQuestion, 1-megapixel JPEG, offscreen"), Count(bank.size),
             ours, plain);
    dm = nullptr;
}

// The program from its start to its main window painted, against a minimal
// Qt program that opens the same bank with the key and paints an empty window.
void BenchStartup() {
    const QDir bin(QCoreApplication::applicationDirPath());
    // Both the sample bank and the program binary must sit beside this benchmark; otherwise the
    // row is printed as skipped.
    if (!bin.exists(QStringLiteral("QuestionDB.dll")) || !bin.exists(QStringLiteral("qexam"))) {
        std::printf("%-46s (no sample bank beside the program: skipped)\n", "start-up to main window painted");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both child programs get the same environment, so both render offscreen.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QEXAM_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    bool failed = false;
    auto run = [&](const QString& program) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(bin.filePath(program), {});
        // A run longer than 30 seconds or with a non-zero exit code flags the row. Its time still
        // counts in the median.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            failed = true;
    };
    run(QStringLiteral("qexam"));  // warm the file cache for both
    run(QStringLiteral("startup_baseline"));
    const auto [ours, plain] = TimePair(
        21, [&](int) { run(QStringLiteral("qexam")); }, [&](int) { run(QStringLiteral("startup_baseline")); });
    PrintRow(QStringLiteral("start-up to main window painted (process)"), QStringLiteral("sample bank"), ours, plain);
    if (failed)
        std::printf("  (a start-up run failed or did not end)\n");
}

// ---------------------------------------------------------------- the study record

// One practice's end written into the study record: a session of 5,000
// judged questions, against the plain C API inserting the same rows into a
// file of the same schema and settings (WAL, synchronous NORMAL) in one
// transaction. Each side appends to a record of its own that grows run by run,
// as a user's does.
void BenchHistoryWrite(const QString& dir) {
    constexpr int kQuestions = 5000;
    const QString oursPath = QDir(dir).filePath(QStringLiteral("history-ours.sqlite"));
    const QString plainPath = QDir(dir).filePath(QStringLiteral("history-plain.sqlite"));
    HistoryDb ours;
    ours.Open(oursPath, HistoryDb::Mode::Create);

    sqlite3* plain = nullptr;
    // The plain file is created fresh in the temporary directory beside ours.
    sqlite3_open_v2(QFile::encodeName(plainPath).constData(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(plain, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    {
        // Copies ours's schema statements in rowid order, so each table is created before the
        // indexes on it. "sql is not null" leaves out automatic indexes, which SQLite creates
        // itself.
        SqlStatement schema = ours.Database().Prepare(
            QStringLiteral("select sql from sqlite_master where sql is not null order by rowid"));
        while (schema.Step())
            sqlite3_exec(plain, schema.Text(0).toUtf8().constData(), nullptr, nullptr, nullptr);
    }

    std::vector<HistoryAnswer> answers;
    // 5,000 answers: every third is multi-select "ABD", the others single "B". An answer is right
    // when i % 4 != 0, which gives 3,750, matching session.right = 5000 * 3 / 4.
    for (int i = 0; i < kQuestions; ++i)
        answers.push_back({0, QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')),
                           QStringLiteral("第%1章 消防安全基础知识").arg(i % 12 + 1),
                           i % 3 == 0 ? QStringLiteral("多选") : QStringLiteral("单选"),
                           i % 3 == 0 ? QStringLiteral("ABD") : QStringLiteral("B"), i % 4 != 0, 1765000000 + i});
    // The same 64-character bank value on every session of both sides.
    const QString bank = QString(64, QLatin1Char('a'));

    // Each call appends one session named 练习<run> with all 5,000 answers.
    auto writeOurs = [&](int run) {
        HistorySession session;
        session.bank = bank;
        session.kind = QStringLiteral("bank");
        session.name = QStringLiteral("练习%1").arg(run);
        session.startedAt = 1765000000;
        session.endedAt = 1765000600;
        session.questions = session.answered = kQuestions;
        session.right = kQuestions * 3 / 4;
        ours.Write(session, answers);
    };
    auto writePlain = [&](int run) {
        // "begin immediate" takes the write lock at the start of the transaction rather than at
        // the first insert.
        sqlite3_exec(plain, "begin immediate", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        // Both statements are prepared inside each timed run, as part of the work. The grade
        // column takes an empty literal.
        sqlite3_prepare_v2(plain,
                           "insert into sessions(bank, kind, name, started_at, ended_at, questions, answered, "
                           "right_count, grade) values(?,?,?,?,?,?,?,?,'')",
                           -1, &stmt, nullptr);
        const QByteArray bankUtf8 = bank.toUtf8();
        const QByteArray name = QStringLiteral("练习%1").arg(run).toUtf8();
        sqlite3_bind_text(stmt, 1, bankUtf8.constData(), int(bankUtf8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, "bank", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 4, 1765000000);
        sqlite3_bind_int64(stmt, 5, 1765000600);
        sqlite3_bind_int(stmt, 6, kQuestions);
        sqlite3_bind_int(stmt, 7, kQuestions);
        sqlite3_bind_int(stmt, 8, kQuestions * 3 / 4);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        // The rowid of the session just inserted is the session_id that every answer row refers
        // to.
        const sqlite3_int64 session = sqlite3_last_insert_rowid(plain);
        sqlite3_prepare_v2(plain,
                           "insert into answers(session_id, title_id, chapter, type, answer, is_right, judged_at) "
                           "values(?,?,?,?,?,?,?)",
                           -1, &stmt, nullptr);
        // One statement serves all 5,000 rows: it is reset after each step, and all seven
        // parameters are rebound.
        for (const HistoryAnswer& row : answers) {
            const QByteArray key = row.titleId.toUtf8(), chapter = row.chapter.toUtf8(), type = row.type.toUtf8(),
                             answer = row.answer.toUtf8();
            sqlite3_bind_int64(stmt, 1, session);
            sqlite3_bind_text(stmt, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 3, chapter.constData(), int(chapter.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 4, type.constData(), int(type.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 5, answer.constData(), int(answer.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 6, row.right ? 1 : 0);
            sqlite3_bind_int64(stmt, 7, row.judgedAt);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(plain, "commit", nullptr, nullptr, nullptr);
    };
    writeOurs(-1);  // both files past their first pages before timing
    writePlain(-1);
    // Twenty pairs. With the warm-up, each file ends holding 21 sessions, growing as a user's
    // record does.
    const auto [oursMs, plainMs] = TimePair(kRuns * 4, writeOurs, writePlain);
    PrintRow(QStringLiteral("study record: one session's write"), Count(kQuestions) + QStringLiteral(" judged"), oursMs,
             plainMs);
    sqlite3_close(plain);
}

// ---------------------------------------------------------------- filtered loads with and without the filter indexes

// The loads a user waits for when opening a practice on a large bank, on the
// bank as the bank tool builds it, against plain SQLite running the same
// statements on it and against the same load on the same rows without the
// filter indexes (a bank made elsewhere). Runs before any marks are written,
// so that both banks hold the same wrong counts.
void BenchFilteredLoads(const Bank& indexed, const Bank& plain) {
    // Three connections: ours on the indexed bank, ours on the bank without indexes, and the
    // baseline on the indexed bank.
    Tdm ours;
    ours.BankDirectory = indexed.directory;
    ours.Connect();
    Tdm without;
    without.BankDirectory = plain.directory;
    without.Connect();
    SqlDatabase baseDb;
    baseDb.Open(QDir(indexed.directory).filePath(QStringLiteral("QuestionDB.dll")), BankKey());
    sqlite3* base = baseDb.Handle();

    struct Load {
        QString name;
        std::function<bool(Tdm&, QuestionList&)> ours;
        std::function<void()> plain;
    };
    const QString bankName = QStringLiteral("练习3");
    const QString chapter = QStringLiteral("第3章");
    // q is captured by value, so each Load keeps its own PracticeQuery after this lambda returns.
    // base is copied too.
    auto query = [&](const PracticeQuery& q) {
        return Load{{}, [q](Tdm& m, QuestionList& l) { return LoadCategoryQuestions(m, l, q); },
                    [q, base] { PlainQuery(base, q.sql, q.params); }};
    };
    // The SQL is built only for the baseline. Ours calls LoadReviewQuestions with the same three
    // arguments.
    auto review = [&](const QString& c, ReviewType type, ReviewCount count) {
        const PracticeQuery q = BuildReviewSql(c, type, count);
        return Load{{}, [=](Tdm& m, QuestionList& l) { return LoadReviewQuestions(m, l, c, type, count); },
                    [q, base] { PlainQuery(base, q.sql, q.params); }};
    };
    QList<Load> loads;
    // Here the baseline binds the pattern '%练习%' as a parameter, once for each question type.
    loads << Load{QStringLiteral("bank practice load 练习3"),
                  [&](Tdm& m, QuestionList& l) { return LoadPracticeBank(m, l, QStringLiteral("练习"), bankName); },
                  [&] {
                      for (const char* type : {"单选", "多选", "判断"})
                          PlainQuery(base,
                                     QStringLiteral("select * from  BankTestlib where TopicTypes like ? and ExamName=? "
                                                    "and QuestionTypes =?"),
                                     SqlParams{QStringLiteral("%练习%"), bankName, QString::fromUtf8(type)});
                  }};
    loads << query(BuildCategorySql(chapter, CategoryType::None));
    // The helpers leave the name empty, so each Load is named right after it is added.
    loads.last().name = QStringLiteral("category load 第3章");
    loads << query(BuildCategorySql(chapter, CategoryType::Single));
    loads.last().name = QStringLiteral("category load 第3章/单选题");
    loads << review(AllChaptersItem(), ReviewType::All, ReviewCount::Once);
    loads.last().name = QStringLiteral("review load 全部章节/全部题型/答错1次的");
    loads << review(chapter, ReviewType::Single, ReviewCount::Twice);
    loads.last().name = QStringLiteral("review load 第3章/单选题/答错2次的");

    for (const Load& load : loads) {
        QuestionList list;
        // First pair: ours against plain SQLite on the indexed bank. The size label uses the count
        // ours last loaded.
        const auto [oursMs, plainMs] = TimePair(kRuns, [&](int) { load.ours(ours, list); }, [&](int) { load.plain(); });
        const QString size = Count(list.Count()) + QStringLiteral(" of ") + indexed.Label();
        PrintRow(load.name, size, oursMs, plainMs);
        QuestionList other;
        // Second pair: the same load by ours on the indexed bank against the bank without indexes.
        // The latter fills `other`, so the two row counts can be compared.
        const auto [oursAgain, withoutMs] =
            TimePair(kRuns, [&](int) { load.ours(ours, list); }, [&](int) { load.ours(without, other); });
        PrintRow(QStringLiteral("  against the bank without filter indexes"), size, oursAgain, withoutMs);
        if (list.Count() != other.Count())
            std::printf("  (row counts differ: %d vs %d)\n", list.Count(), other.Count());
    }
}

// ---------------------------------------------------------------- qbank build of a large source

struct ChildRun {
    double ms = 0;
    long peakKb = 0;  // peak resident memory of the child
    bool ok = false;
};

// Runs a program to its end with its output dropped and its input from a
// file (when given), through the small helper that measures its peak.
ChildRun RunChild(const QString& program, const QStringList& arguments, const QString& input = {}) {
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    // The helper measured_child runs the program with these arguments. The program's own name is
    // its first argument.
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("measured_child")),
                  QStringList{program} + arguments);
    ChildRun run;
    // No timeout. A non-zero exit or a failure to finish returns ok false with ms 0.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return run;
    // Expects three words: milliseconds, peak KiB and the program's exit status. ok is set only
    // when the status is "0"; any other shape leaves ok false.
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    if (words.size() == 3) {
        run.ms = words[0].toDouble();
        run.peakKb = words[1].toLong();
        run.ok = words[2] == "0";
    }
    return run;
}

bool SaveFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opens, every byte is written and the flush succeeds. A short write
    // returns false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A source folder of n short questions (about a hundred bytes a record, like
// a large bank typed into a spreadsheet), ten of them with media: pictures
// and one movie of 16 MB, the largest single file.
struct LargeSource {
    QString folder;
    QString headerless;  // the same records without the header line, for the shell
    qint64 csvBytes = 0;
    qint64 largestMedia = 0;
};

LargeSource MakeLargeSource(const QString& folder, int n, const Media& media) {
    // The headerless file is resolved as ../questions-body.csv, which puts it beside the source
    // folder, not inside it.
    LargeSource source{folder, QDir(folder).filePath(QStringLiteral("../questions-body.csv")), 0, 0};
    QDir(folder).mkpath(QStringLiteral("media"));
    QStringList pictureNames;
    // Seven pictures named p0.jpg to p6.jpg.
    for (size_t p = 0; p < media.pictures.size(); ++p) {
        pictureNames << QStringLiteral("p%1.jpg").arg(p);
        SaveFile(QDir(folder).filePath(QStringLiteral("media/") + pictureNames.last()), media.pictures[p]);
    }
    QByteArray movie = media.movie;
    std::mt19937 rng(3);
    // 16 << 20 is 16,777,216 bytes. The small movie is padded with random bytes up to that size.
    movie.reserve(16 << 20);
    while (movie.size() < (16 << 20))
        movie += char(rng() & 0xff);
    SaveFile(QDir(folder).filePath(QStringLiteral("media/large.swf")), movie);
    source.largestMedia = movie.size();
    SaveFile(QDir(folder).filePath(QStringLiteral("media/page.html")), "<p>说明</p>");
    const QByteArray settings =
        "{\"TitleTypeValue\": {\"SoftTitle\": \"练习\", \"RadioNum\": \"100\", \"JudgeNum\": \"50\", \"MultiSelectNum\": \"50\", "
        "\"RadioValue\": \"1\", \"JudgeValue\": \"1\", \"MultiSelectValue\": \"2\", \"TheProblem\": \"0\", \"ExamTime\": 90, "
        "\"ExamMemo\": \"须知\"},\n \"ImageInfo\": {\"BackPic1\": \"p0.jpg\", \"BackPic2\": \"p1.jpg\", \"ExamFZ\": \"相关法规.html\", "
        "\"FZFile\": \"page.html\", \"SoftHelp\": \"软件说明.html\", \"HelpFile\": \"page.html\"},\n \"LXInfo\": {\"Phone\": \"1\", "
        "\"EMail\": \"a@example.com\", \"QQ\": \"1\"},\n \"dfInfo\": [{\"MinDF\": 0, \"MaxDF\": 60, \"Titles\": \"不及格\", \"Msg\": \"\", "
        "\"LenMsg\": \"\"}],\n \"VerInfo\": []}\n";
    SaveFile(QDir(folder).filePath(QStringLiteral("bank.json")), settings);

    QFile csv(QDir(folder).filePath(QStringLiteral("questions.csv")));
    QFile body(source.headerless);
    // If either file fails to open, the source returns with csvBytes 0 and no records written.
    if (!csv.open(QIODevice::WriteOnly) || !body.open(QIODevice::WriteOnly))
        return source;
    // The header line lists the bank table's columns plus MediaFile. Only questions.csv gets it.
    csv.write(BankSchema::TableNamed(QStringLiteral("BankTestlib")).columns.join(QLatin1Char(',')).toUtf8() +
              ",MediaFile\n");
    TextMaker text;
    const char* types[] = {"单选", "多选", "判断"};
    const char* answers[] = {"A", "AC", "对"};
    QByteArray block;
    for (int i = 0; i < n; ++i) {
        const int type = i % 3;
        QByteArray items;
        if (type == 2) {
            items = "正确|错误";
        } else {
            for (int o = 0; o < 4; ++o)
                items += (o ? "|" : "") + QByteArray(1, char('A' + o)) + "．" + text.Make(1, 3).toUtf8();
        }
        // For n = 1,000,000 the step is 100,000 and the offset 50,000, so rows 50,000, 150,000 up
        // to 950,000 carry media: ten rows. Below n = 10, no row does.
        const bool withMedia = n >= 10 && i % (n / 10) == n / 20;
        QByteArray mediaFile, filesExt;
        if (withMedia) {
            // k runs 0 to 9. k = 9 gets the 16 MB movie, and the others picture k % 7, so k = 7
            // and 8 reuse p0 and p1.
            const int k = i / (n / 10);
            mediaFile = k == 9 ? QByteArray("large.swf") : pictureNames[k % pictureNames.size()].toUtf8();
            filesExt = k == 9 ? ".swf" : ".jpg";
        }
        // Records look like "C0000042,<text>,<items>,单选,1,A,,,,章节练习,练习2,第6章,06,0,,". The ID has
        // seven digits, so a million rows keep equal-width keys.
        block += "C" + QByteArray::number(i).rightJustified(7, '0') + ',' + text.Make(5, 12).toUtf8() + ',' + items + ',' +
                 types[type] + ",1," + answers[type] + ",," + filesExt + ',' + (withMedia ? "1" : "") + ",章节练习,练习" +
                 QByteArray::number(i % 20) + ",第" + QByteArray::number(i % 12) + "章," +
                 QByteArray::number(i % 12).rightJustified(2, '0') + ",0,," + mediaFile + '\n';
        // The block is flushed once it passes 1 MiB and on the last row. The same bytes go to both
        // files, which keeps memory bounded for a million rows.
        if (block.size() > (1 << 20) || i == n - 1) {
            csv.write(block);
            body.write(block);
            block.clear();
        }
    }
    // csvBytes is the size of questions.csv, header line included.
    source.csvBytes = csv.size();
    return source;
}

// `qbank build` of a source with a million questions against the stock
// sqlcipher shell importing the same records into the same table (plus the
// source's MediaFile column) and building the same indexes.
void BenchQbankBuild(const QString& dir, int n, const Media& media) {
    const QString qbank = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qbank"));
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (!QFile::exists(qbank) || shell.isEmpty()) {
        std::printf("%-46s (qbank or the sqlcipher shell missing: skipped)\n", "qbank build");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Generation is timed and reported separately; it is not part of any row.
    const LargeSource source = MakeLargeSource(QDir(dir).filePath(QStringLiteral("source")), n, media);
    std::printf("generated a source of %s questions (%.0f MB CSV) in %.1f s\n", qPrintable(Count(n)),
                double(source.csvBytes) / 1e6, double(clock.elapsed()) / 1000);

    const QString ourBank = QDir(dir).filePath(QStringLiteral("built.dll"));
    const QString shellBank = QDir(dir).filePath(QStringLiteral("imported.dll"));
    // An untimed first build checks that the source builds and produces the bank whose indexes the
    // shell script copies. Its peak memory still counts.
    const ChildRun first = RunChild(qbank, {QStringLiteral("build"), source.folder, ourBank});
    if (!first.ok) {
        std::printf("qbank build failed on the generated source\n");
        return;
    }
    // The shell builds what the bank tool built: the indexes read back from it.
    QStringList indexes;
    {
        SqlDatabase built;
        built.Open(ourBank, BankKey());
        // The index statements are taken as stored, each closed with ';' for the script.
        SqlStatement list = built.Prepare(QStringLiteral("select sql from sqlite_master where type = 'index' and sql is not null"));
        while (list.Step())
            indexes << list.Text(0) + QLatin1Char(';');
    }
    QStringList columns;
    const BankSchema::Table& table = BankSchema::TableNamed(QStringLiteral("BankTestlib"));
    // Builds "name type" pairs from the schema, so the shell's table has the same column types as
    // ours.
    for (int c = 0; c < table.columns.size(); ++c)
        columns << table.columns[c] + QLatin1Char(' ') + table.types[c];
    const QString script = QDir(dir).filePath(QStringLiteral("import.sql"));
    // The script sets the key first. It creates the tables before .import, so the import reads
    // every line as data; the headerless file keeps the header from becoming a row. The indexes
    // are built last.
    SaveFile(script, QStringLiteral("PRAGMA key='%1';\ncreate table BankTestlib (%2, MediaFile text);\n"
                                    "create table BankTestPic (TitleID text, TitlePic blob);\n.mode csv\n"
                                    ".import %3 BankTestlib\n%4\n")
                         .arg(QString::fromLatin1(BankKey()), columns.join(QStringLiteral(", ")), source.headerless,
                              indexes.join(QLatin1Char('\n')))
                         .toUtf8());

    std::vector<double> oursMs, shellMs;
    long peakKb = first.peakKb, shellPeakKb = 0;
    bool failed = false;
    // Three turns. Each removes both outputs before building, so every run builds from scratch.
    for (int run = 0; run < 3; ++run) {
        QFile::remove(ourBank);
        const ChildRun ours = RunChild(qbank, {QStringLiteral("build"), source.folder, ourBank});
        QFile::remove(shellBank);
        const ChildRun imported = RunChild(shell, {shellBank}, script);
        failed = failed || !ours.ok || !imported.ok;
        oursMs.push_back(ours.ms);
        shellMs.push_back(imported.ms);
        // Peaks are the maxima over all runs, including the first build's.
        peakKb = std::max(peakKb, ours.peakKb);
        shellPeakKb = std::max(shellPeakKb, imported.peakKb);
    }
    PrintRow(QStringLiteral("qbank build (baseline: shell .import)"),
             Count(n) + QStringLiteral(" rows, %1 MB").arg(source.csvBytes / 1000000), Median(oursMs), Median(shellMs));
    // 64 MiB in KiB plus twice the largest media: 65,536 + 2 * 16,777,216 / 1024 = 98,304 KiB,
    // printed as 96 MB.
    const long limitKb = 64 * 1024 + long(2 * source.largestMedia / 1024);
    std::printf("  peak memory of qbank build: %ld MB (goal: 64 MB + 2 x %lld MB largest media = %ld MB); "
                "the shell's .import: %ld MB\n",
                peakKb / 1024, source.largestMedia >> 20, limitKb / 1024, shellPeakKb / 1024);
    if (failed)
        std::printf("  (a run failed)\n");
}

// The resident cost of a list holding every question of a bank against the
// UTF-16 size of the text it holds, and what is left once it is released
// (cleared, as the next load clears it). The connection has loaded the same
// list once already, so that its page cache counts as the connection's, not
// the list's. Freed memory is handed back before each reading, as the main
// window's timer does every second.
void BenchListMemory(const Bank& bank) {
    Tdm module;
    module.BankDirectory = bank.directory;
    module.Connect();
    const PracticeQuery all = BuildCategorySql(QString(), CategoryType::None);
    QuestionList list;
    // The first load and clear only warm the connection's page cache. The reading taken next is
    // the baseline the list's cost is measured from.
    LoadCategoryQuestions(module, list, all);
    list.Clear();
    TrimWorkingSet();
    const qint64 before = ResidentKb();
    LoadCategoryQuestions(module, list, all);
    TrimWorkingSet();
    const qint64 loaded = ResidentKb();
    qint64 textBytes = 0;
    // Two bytes per UTF-16 unit over the five text fields of every record.
    for (const AAskInfo& record : list.FQuestions)
        textBytes += qint64(sizeof(char16_t)) * (record.AskID.size() + record.AskTitle.size() + record.AskItem.size() +
                                                 record.RightAnswer.size() + record.AskAnswerKey.size());
    const int count = list.Count();
    list.Clear();
    TrimWorkingSet();
    const qint64 released = ResidentKb();
    // The cost is the rise in resident memory from the second load. For example, 60 MB resident
    // over 40 MB of text prints 1.50x.
    const double costMb = double(loaded - before) / 1024;
    const double textMb = double(textBytes) / (1024 * 1024);
    std::printf("%s %s text %7.1f MB, resident %7.1f MB: %5.2fx (goal <= 1.50x)\n",
                qPrintable(Padded(QStringLiteral("memory of a loaded list"), 46)),
                qPrintable(Padded(Count(count) + QStringLiteral(" of ") + bank.Label(), 24)), textMb, costMb,
                costMb / textMb);
    // released / before: 1.00x means the list's memory was handed back completely.
    std::printf("%s %s before %5.1f MB, after %5.1f MB: %5.2fx (goal <= 1.10x)\n",
                qPrintable(Padded(QStringLiteral("  resident once the list is released"), 46)),
                qPrintable(Padded(Count(count) + QStringLiteral(" of ") + bank.Label(), 24)), double(before) / 1024,
                double(released) / 1024, double(released) / double(before));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The question view is measured offscreen; no window ever shows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The temporary directory and every bank, source and record generated in it are deleted when
    // main returns.
    QTemporaryDir dir;
    // The pictures and movie are generated once, before any part runs.
    const Media media;

    // Sizes may be given on the command line (bench 1000 10000); the largest
    // is generated a second time without indexes. --only=PARTS runs some of
    // the parts: startup, loads (filtered loads with and without the filter
    // indexes), data, view, memory, history (the study record's write), qbank
    // (a build of a large source; --qbank-rows=N, a million by default).
    std::vector<int> sizes;
    QStringList parts{QStringLiteral("startup"), QStringLiteral("loads"), QStringLiteral("data"), QStringLiteral("view"),
                      QStringLiteral("memory"), QStringLiteral("history"), QStringLiteral("qbank")};
    int qbankRows = 1000000;
    // --only= replaces the whole part list with its comma-separated names, and --qbank-rows= sets
    // the row count. Any number of at least 1000 is a bank size. Anything else, such as "500" or
    // "abc" (toInt gives 0), is ignored.
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument.startsWith(QStringLiteral("--only=")))
            parts = argument.mid(7).split(QLatin1Char(','));
        else if (argument.startsWith(QStringLiteral("--qbank-rows=")))
            qbankRows = argument.mid(13).toInt();
        else if (const int size = argument.toInt(); size >= 1000)
            sizes.push_back(size);
    }
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    // Sorted, so back() is the largest size in the steps below.
    std::sort(sizes.begin(), sizes.end());
    // Negative widths left-align the first two headings, matching the padding PrintRow uses.
    const QString header = QStringLiteral("%1 %2 %3 %4 %5\n")
                               .arg(QStringLiteral("operation"), -46)
                               .arg(QStringLiteral("size"), -24)
                               .arg(QStringLiteral("ours ms"), 10)
                               .arg(QStringLiteral("base ms"), 10)
                               .arg(QStringLiteral("ratio"), 8);
    // Start-up first, before gigabytes of generated banks crowd the file cache.
    std::printf("%s", qPrintable(header));
    if (parts.contains(QStringLiteral("startup"))) {
        BenchStartup();
        std::printf("\n");
    }
    if (parts.contains(QStringLiteral("history"))) {
        BenchHistoryWrite(dir.path());
        std::printf("\n");
    }

    // Start-up and the study record do not use the generated banks; the other four parts do.
    const bool banksNeeded = parts.contains(QStringLiteral("loads")) || parts.contains(QStringLiteral("data")) ||
                             parts.contains(QStringLiteral("view")) || parts.contains(QStringLiteral("memory"));
    std::vector<Bank> banks;
    // One indexed bank per size, then an unindexed bank of the largest size, which stays last in
    // the vector.
    for (int size : sizes)
        banks.push_back({dir.filePath(QString::number(size)), size, true});
    // largest is a copy, so it stays valid when banks is replaced below.
    const Bank largest = banks.back();
    banks.push_back({dir.filePath(QStringLiteral("%1-plain").arg(largest.size)), largest.size, false});
    // With none of these parts, only the largest indexed bank and its unindexed copy are kept.
    if (!parts.contains(QStringLiteral("data")) && !parts.contains(QStringLiteral("view")) &&
        !parts.contains(QStringLiteral("memory")))
        banks = {largest, banks.back()};  // the filtered loads need only the largest pair
    // When no part needs banks, the loop runs over an empty vector and nothing is generated.
    for (const Bank& bank : banksNeeded ? banks : std::vector<Bank>{}) {
        QElapsedTimer clock;
        clock.start();
        QDir().mkpath(bank.directory);
        const QString path = QDir(bank.directory).filePath(QStringLiteral("QuestionDB.dll"));
        MakeBank(path, bank.size, bank.indexed, media);
        std::printf("generated %s (%.0f MB) in %.1f s\n", qPrintable(bank.Label()), QFileInfo(path).size() / 1e6,
                    double(clock.elapsed()) / 1000);
    }

    std::printf("\n%s", qPrintable(header));
    if (parts.contains(QStringLiteral("loads")))
        BenchFilteredLoads(largest, banks.back());
    if (parts.contains(QStringLiteral("data")))
        for (const Bank& bank : banks)
            BenchDataRows(bank, bank.indexed ? bank : largest);
    if (parts.contains(QStringLiteral("view")))
        BenchShowQuestion(largest);

    if (parts.contains(QStringLiteral("memory"))) {
        std::printf("\n");
        // Only indexed banks of at least 10,000 questions, where the list's memory is large enough
        // to read against the whole process.
        for (const Bank& bank : banks)
            if (bank.indexed && bank.size >= 10000)
                BenchListMemory(bank);
    }

    if (parts.contains(QStringLiteral("qbank"))) {
        // The generated banks are not needed any more: room for the source.
        for (const Bank& bank : banks)
            QDir(bank.directory).removeRecursively();
        std::printf("\n");
        // The source is generated in the temporary directory and removed with it.
        BenchQbankBuild(dir.path(), qbankRows, media);
    }

    // The closing note states how the baselines were taken, with the run count from kRuns.
    std::printf("\nbaselines: the same statements stepped through the plain SQLite C API on the indexed bank of the "
                "same size; medians of %d or more runs, ours and the baseline taking turns; qbank build against the "
                "stock sqlcipher shell, medians of 3 runs taking turns\n",
                kRuns);
    return 0;
}
