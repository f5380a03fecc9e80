#include "BankFixture.h"
#include "BankIndexes.h"
#include "Csv.h"
#include "SourceFormat.h"
#include "exam/ExamScoring.h"
#include "lists/ExamPaper.h"
#include "lists/PracticeLoaders.h"
#include "lists/QuestionList.h"
#include "practice/PracticeMarks.h"
#include "practice/Progress.h"
#include "TestMedia.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/SqlDatabase.h"
#include "store/Tdm.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

const QString Key = QString::fromLatin1(BankKey());

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

RunResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

RunResult Qbank(const QStringList& arguments) { return RunProgram(QStringLiteral(QBANK_PATH), arguments); }

QByteArray Jpeg(Qt::GlobalColor color) { return TestMedia::Jpeg(color); }

QByteArray Png() { return TestMedia::Png(Qt::blue, QSize(4, 4)); }

// A source folder in memory; each test changes what its case needs, then
// writes it out. The CSV is written by hand, every field quoted and LF line
// ends, so the tool's own CSV writer (CRLF, quoting only where needed) is
// exercised separately by the unpacked copy.
struct Source {
    QStringList header = SourceFormat::CsvColumns();
    QList<QStringList> rows;
    QByteArray csvTail;  // raw text after the last record
    QJsonObject settings;
    std::optional<QByteArray> rawSettings;
    QMap<QString, QByteArray> media;

    static Source Good() {
        Source s;
        auto row = [](const QString& id, const QString& type, const QString& items, const QString& answer) {
            QStringList r(16);
            r[0] = id;
            r[1] = QStringLiteral("题目 ") + id;
            r[2] = items;
            r[3] = type;
            r[4] = QStringLiteral("1");
            r[5] = answer;
            r[9] = QStringLiteral("章节练习");
            r[10] = QStringLiteral("练习一");
            r[11] = QStringLiteral("第一章");
            r[12] = QStringLiteral("01");
            return r;
        };
        s.rows << row(QStringLiteral("Q1"), QStringLiteral("单选"), QStringLiteral("A．甲|B．乙|C．丙|D．丁"), QStringLiteral("A"));
        QStringList multi = row(QStringLiteral("Q2"), QStringLiteral("多选"), QStringLiteral("A. a|(B) b|C、c"), QStringLiteral("AC"));
        multi[1] = QStringLiteral("第一行\n第二行, with \"quotes\"");  // with the analysis below, spans lines 3 to 5
        multi[4] = QStringLiteral("0.5");
        multi[6] = QStringLiteral("解析\r\n保留原样");
        multi[13] = QStringLiteral("3");
        multi[14] = QStringLiteral("错题");
        s.rows << multi;
        s.rows << row(QStringLiteral("Q3"), QStringLiteral("判断"), QString(), QStringLiteral("对"));
        QStringList picture = row(QStringLiteral("Q4"), QStringLiteral("单选"), QStringLiteral("A．x|B．y"), QStringLiteral("B"));
        picture[7] = QStringLiteral(".jpg");
        picture[8] = QStringLiteral("1");
        picture[15] = QStringLiteral("q4.jpg");
        s.rows << picture;
        // A TitleID that is no file name: the unpacked media file must still get one.
        QStringList movie = row(QStringLiteral("Q5/swf"), QStringLiteral("判断"), QString(), QStringLiteral("错"));
        movie[7] = QStringLiteral(".swf");
        movie[15] = QStringLiteral("q5.swf");
        s.rows << movie;

        s.media[QStringLiteral("q4.jpg")] = Jpeg(Qt::red);
        s.media[QStringLiteral("q5.swf")] = QByteArrayLiteral("FWS\x09 not really a movie");
        s.media[QStringLiteral("banner.jpg")] = Jpeg(Qt::green);
        s.media[QStringLiteral("background.jpg")] = Jpeg(Qt::yellow);
        s.media[QStringLiteral("regulations.html")] = QStringLiteral("<p>法规</p>").toUtf8();

        s.settings = QJsonObject{
            {"TitleTypeValue",
             QJsonObject{{"SoftTitle", "练习"}, {"RadioNum", "2"}, {"JudgeNum", "2"}, {"MultiSelectNum", "1"},
                         {"RadioValue", "1"}, {"JudgeValue", "1"}, {"MultiSelectValue", "2"}, {"TheProblem", "0"},
                         {"ExamTime", 60}, {"ExamMemo", "考试说明"}}},
            {"ImageInfo", QJsonObject{{"BackPic1", "banner.jpg"}, {"BackPic2", "background.jpg"},
                                      {"ExamFZ", "相关法规.html"}, {"FZFile", "regulations.html"},
                                      {"SoftHelp", "软件说明.html"}, {"HelpFile", QJsonValue::Null}}},
            {"LXInfo", QJsonObject{{"Phone", "010-1234"}, {"EMail", "a@example.com"}, {"QQ", "12345"}}},
            {"dfInfo", QJsonArray{QJsonObject{{"MinDF", 0}, {"MaxDF", 59}, {"Titles", "不及格"}, {"Msg", "加油"}, {"LenMsg", "差"}},
                                  QJsonObject{{"MinDF", 60}, {"MaxDF", 100}, {"Titles", "及格"}, {"Msg", "好"}, {"LenMsg", "良"}}}},
            {"VerInfo", QJsonArray{QJsonObject{{"Name", "题库"}, {"Ver", 3}}}},
        };
        return s;
    }

    QStringList& Row(const QString& id) {
        for (QStringList& row : rows)
            if (row.first() == id)
                return row;
        qFatal("no row %s", qPrintable(id));
    }
    void Set(const QString& id, const QString& column, const QString& value) {
        Row(id)[SourceFormat::CsvColumns().indexOf(column)] = value;
    }
    void SetSetting(const QString& table, const QString& column, const QJsonValue& value) {
        QJsonObject object = settings.value(table).toObject();
        object.insert(column, value);
        settings.insert(table, object);
    }

    void WriteTo(const QString& folder) const {
        QDir dir(folder);
        dir.mkpath(SourceFormat::MediaFolder);
        QByteArray csv = "\xEF\xBB\xBF";
        for (const QStringList& record : QList<QStringList>{header} + rows) {
            QStringList fields;
            for (QString field : record)
                fields << QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            csv += fields.join(QLatin1Char(',')).toUtf8() + '\n';
        }
        Save(dir.filePath(SourceFormat::QuestionsFile), csv + csvTail);
        Save(dir.filePath(SourceFormat::SettingsFile), rawSettings.value_or(QJsonDocument(settings).toJson()));
        for (auto it = media.cbegin(); it != media.cend(); ++it)
            Save(dir.filePath(SourceFormat::MediaFolder + QLatin1Char('/') + it.key()), it.value());
    }

    static void Save(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

using Mutation = std::function<void(Source&)>;

// Every table as text, one line per row, each value with its storage type,
// so that 3 and "3" differ.
QMap<QString, QStringList> TableContents(const QString& bank) {
    SqlDatabase db;
    db.Open(bank, BankKey());
    QMap<QString, QStringList> tables;
    for (const BankSchema::Table& table : BankSchema::Tables()) {
        SqlStatement select = db.Prepare(QStringLiteral("select * from %1 order by rowid").arg(table.name));
        QStringList& rows = tables[table.name];
        while (select.Step()) {
            QStringList values;
            for (int c = 0; c < select.ColumnCount(); ++c) {
                const QVariant value = select.Value(c);
                values << (value.isValid() ? QString::fromLatin1(value.typeName()) + QLatin1Char(':') +
                                                 (value.typeId() == QMetaType::QByteArray
                                                      ? QString::fromLatin1(value.toByteArray().toHex())
                                                      : value.toString())
                                           : QStringLiteral("NULL"));
            }
            rows << values.join(QLatin1Char('|'));
        }
    }
    return tables;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

using FolderMutation = std::function<void(const QString& sourceDir)>;

Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(FolderMutation)

class TestQbank : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEveryTable();
    void refusesBadSource_data();
    void refusesBadSource();
    void reportsEveryProblem();
    void refusesMediaThatIsNoFileOfTheFolder_data();
    void refusesMediaThatIsNoFileOfTheFolder();
    void buildWarnsOfOptionsWithoutLettersButWrites();
    void manyWarningsAreCountedNotListed();
    void csvReadsTheSameInChunksOfAnySize_data();
    void csvReadsTheSameInChunksOfAnySize();
    void fullDiskLeavesTheOldFiles_data();
    void fullDiskLeavesTheOldFiles();
    void loadersGetTheSameRowsWithoutTheFilterIndexes();
    void failedReplaceLeavesNoTemporaryFile();
    void shellOpensBuiltBankOnlyWithKey();
    void bankMadeByShellOpensThroughTdm();
    void checkPassesBuiltBank();
    void checkListsEveryProblem();
    void checkReportsDocumentNames_data();
    void checkReportsDocumentNames();
    void checkWarnsOfOptionsWithoutLetters_data();
    void checkWarnsOfOptionsWithoutLetters();
    void checkRefusesUnopenableBank_data();
    void checkRefusesUnopenableBank();
    void commandLine_data();
    void commandLine();

private:
    QString BuildGood(const QTemporaryDir& dir) {
        Source::Good().WriteTo(dir.filePath(QStringLiteral("src")));
        const QString bank = dir.filePath(QStringLiteral("QuestionDB.dll"));
        const RunResult built = Qbank({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), bank});
        if (built.exitCode != 0)
            qWarning("%s", qPrintable(built.err));
        return built.exitCode == 0 ? bank : QString();
    }

    QString m_shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
};

void TestQbank::roundTripKeepsEveryTable() {
    QTemporaryDir dir;
    const QString first = BuildGood(dir);
    QVERIFY(!first.isEmpty());

    const QMap<QString, QStringList> built = TableContents(first);
    QCOMPARE(built.value("BankTestlib").size(), 5);
    // Quoted commas, quotes and line breaks (CRLF inside a field too) survive.
    QVERIFY(built.value("BankTestlib")[1].contains(QStringLiteral("第一行\n第二行, with \"quotes\"")));
    QVERIFY(built.value("BankTestlib")[1].contains(QStringLiteral("解析\r\n保留原样")));
    QVERIFY(built.value("BankTestlib")[1].endsWith(QStringLiteral("|qlonglong:3|QString:错题")));
    QVERIFY(built.value("BankTestlib")[0].contains(QStringLiteral("|qlonglong:0|")));
    QCOMPARE(built.value("BankTestPic"),
             (QStringList{QStringLiteral("QString:Q4|QByteArray:") + QString::fromLatin1(Jpeg(Qt::red).toHex()),
                          QStringLiteral("QString:Q5/swf|QByteArray:") +
                              QString::fromLatin1(QByteArrayLiteral("FWS\x09 not really a movie").toHex())}));
    QCOMPARE(built.value("dfInfo").size(), 2);
    QVERIFY(built.value("dfInfo")[0].startsWith(QStringLiteral("qlonglong:0|qlonglong:59|QString:不及格")));
    QVERIFY(built.value("ImageInfo")[0].endsWith(QStringLiteral("|QString:软件说明.html|NULL")));
    QVERIFY(built.value("TitleTypeValue")[0].contains(QStringLiteral("|qlonglong:60|")));
    {
        SqlDatabase db;
        db.Open(first, BankKey());
        QVERIFY(db.HasIndexOn(QStringLiteral("BankTestlib"), QStringLiteral("TitleID")));
        QVERIFY(db.HasIndexOn(QStringLiteral("BankTestPic"), QStringLiteral("TitleID")));
    }

    const QString unpacked = dir.filePath(QStringLiteral("unpacked"));
    const RunResult dumped = Qbank({QStringLiteral("dump"), first, unpacked});
    QVERIFY2(dumped.exitCode == 0, qPrintable(dumped.err));
    QVERIFY2(dumped.err.isEmpty(), qPrintable(dumped.err));
    QCOMPARE(ReadAll(unpacked + QStringLiteral("/media/Q5_swf.swf")), QByteArrayLiteral("FWS\x09 not really a movie"));

    const QString second = dir.filePath(QStringLiteral("again.dll"));
    const RunResult rebuilt = Qbank({QStringLiteral("build"), unpacked, second});
    QVERIFY2(rebuilt.exitCode == 0, qPrintable(rebuilt.err));
    const QMap<QString, QStringList> again = TableContents(second);
    for (const BankSchema::Table& table : BankSchema::Tables())
        QCOMPARE(again.value(table.name), built.value(table.name));
}

void TestQbank::refusesBadSource_data() {
    QTest::addColumn<Mutation>("mutate");
    QTest::addColumn<QString>("message");

    auto set = [](const char* id, const char* column, const QString& value) {
        return Mutation([=](Source& s) { s.Set(QString::fromUtf8(id), QString::fromUtf8(column), value); });
    };
    auto setting = [](const char* table, const char* column, const QJsonValue& value) {
        return Mutation([=](Source& s) { s.SetSetting(QString::fromUtf8(table), QString::fromUtf8(column), value); });
    };

    QTest::newRow("unknown type") << set("Q1", "QuestionTypes", "填空")
                                  << QStringLiteral("questions.csv:2: QuestionTypes: \"填空\" is not a question type");
    QTest::newRow("单选 two letters") << set("Q1", "TitleAnswer", "AB")
                                      << QStringLiteral("questions.csv:2: TitleAnswer: \"AB\" is not a valid answer for 单选");
    QTest::newRow("单选 lower case") << set("Q1", "TitleAnswer", "a")
                                     << QStringLiteral("questions.csv:2: TitleAnswer: \"a\" is not a valid answer for 单选");
    QTest::newRow("单选 past the options") << set("Q4", "TitleAnswer", "C")
                                           << QStringLiteral("questions.csv:7: TitleAnswer: \"C\" is not a valid answer for 单选 (one letter A-D, within the 2 options)");
    QTest::newRow("多选 descending") << set("Q2", "TitleAnswer", "CA")
                                     << QStringLiteral("questions.csv:3: TitleAnswer: \"CA\" is not a valid answer for 多选 (letters must be ascending, each within the 3 options)");
    QTest::newRow("多选 repeated") << set("Q2", "TitleAnswer", "AA") << QStringLiteral("questions.csv:3: TitleAnswer: \"AA\"");
    QTest::newRow("多选 past the options") << set("Q2", "TitleAnswer", "AD") << QStringLiteral("questions.csv:3: TitleAnswer: \"AD\"");
    QTest::newRow("多选 empty") << set("Q2", "TitleAnswer", "") << QStringLiteral("questions.csv:3: TitleAnswer: \"\"");
    QTest::newRow("判断 letter") << set("Q3", "TitleAnswer", "A")
                                 << QStringLiteral("questions.csv:6: TitleAnswer: \"A\" is not a valid answer for 判断");
    QTest::newRow("five options") << set("Q1", "TitleItems", "1|2|3|4|5")
                                  << QStringLiteral("questions.csv:2: TitleItems: 5 options, at most 4 allowed");
    QTest::newRow("value a word") << set("Q1", "TitleValue", "one") << QStringLiteral("questions.csv:2: TitleValue: \"one\" is not a number");
    QTest::newRow("value with a bare point") << set("Q1", "TitleValue", "1.") << QStringLiteral("questions.csv:2: TitleValue: \"1.\"");
    QTest::newRow("duplicate TitleID") << set("Q3", "TitleID", "Q1")
                                       << QStringLiteral("questions.csv:6: TitleID: \"Q1\" is used again (first at questions.csv:2)");
    QTest::newRow("empty TitleID") << set("Q3", "TitleID", "") << QStringLiteral("questions.csv:6: TitleID: empty");
    QTest::newRow("ErrorNum not a number") << set("Q1", "ErrorNum", "x") << QStringLiteral("questions.csv:2: ErrorNum: \"x\" is not a whole number");
    QTest::newRow("wrong header") << Mutation([](Source& s) { s.header[2] = QStringLiteral("TitleItem"); })
                                  << QStringLiteral("questions.csv:1: header: column 3 is \"TitleItem\" but should be TitleItems");
    QTest::newRow("short record") << Mutation([](Source& s) { s.Row(QStringLiteral("Q3")).removeLast(); })
                                  << QStringLiteral("questions.csv:6: 15 fields, expected 16");
    QTest::newRow("quote never closed") << Mutation([](Source& s) { s.csvTail = "\"Q9,x\n"; })
                                        << QStringLiteral("questions.csv:9: TitleID: the quote opened on line 9 is never closed");
    QTest::newRow("text after a quote") << Mutation([](Source& s) { s.csvTail = "\"Q9\"x,\n"; })
                                        << QStringLiteral("questions.csv:9: TitleID: text after the closing quote");
    QTest::newRow("media file missing") << set("Q4", "MediaFile", "nope.jpg")
                                        << QStringLiteral("questions.csv:7: MediaFile: media/nope.jpg does not exist");
    QTest::newRow("media outside the folder") << set("Q4", "MediaFile", "../q4.jpg")
                                              << QStringLiteral("questions.csv:7: MediaFile: \"../q4.jpg\" is not a plain file name");
    QTest::newRow("picture not a JPEG") << Mutation([](Source& s) { s.media[QStringLiteral("q4.jpg")] = Png(); })
                                        << QStringLiteral("questions.csv:7: MediaFile: media/q4.jpg does not decode as a JPEG picture");
    QTest::newRow(".jpg without media") << set("Q4", "MediaFile", "")
                                        << QStringLiteral("questions.csv:7: MediaFile: empty, but FilesExt \".jpg\" needs a picture");
    QTest::newRow(".swf without media") << set("Q5/swf", "MediaFile", "")
                                        << QStringLiteral("questions.csv:8: MediaFile: empty, but FilesExt \".swf\" needs a picture");
    QTest::newRow("invalid JSON") << Mutation([](Source& s) { s.rawSettings = "{\n  \"LXInfo\": {\n"; })
                                  << QStringLiteral("bank.json:3: not valid JSON");
    QTest::newRow("ExamTime as text") << setting("TitleTypeValue", "ExamTime", "60")
                                      << QStringLiteral("bank.json: TitleTypeValue.ExamTime: expected a whole number, found \"60\"");
    QTest::newRow("text as a number") << setting("TitleTypeValue", "RadioNum", 30)
                                      << QStringLiteral("bank.json: TitleTypeValue.RadioNum: expected a string, found 30");
    QTest::newRow("MaxDF a fraction") << Mutation([](Source& s) {
        QJsonArray rows = s.settings.value("dfInfo").toArray();
        QJsonObject row = rows[1].toObject();
        row.insert("MaxDF", 99.5);
        rows[1] = row;
        s.settings.insert("dfInfo", rows);
    }) << QStringLiteral("bank.json: dfInfo[1].MaxDF: expected a whole number, found 99.5");
    QTest::newRow("dfInfo an object") << Mutation([](Source& s) { s.settings.insert("dfInfo", QJsonObject()); })
                                      << QStringLiteral("bank.json: dfInfo: expected an array of objects, found an object");
    QTest::newRow("unknown table") << Mutation([](Source& s) { s.settings.insert("Extra", QJsonObject()); })
                                   << QStringLiteral("bank.json: Extra: not a table of the bank");
    QTest::newRow("misspelt column") << setting("LXInfo", "EMial", "x")
                                     << QStringLiteral("bank.json: LXInfo.EMial: not a column of LXInfo");
    QTest::newRow("BackPic1 missing") << setting("ImageInfo", "BackPic1", "nope.jpg")
                                      << QStringLiteral("bank.json: ImageInfo.BackPic1: media/nope.jpg does not exist");
    QTest::newRow("BackPic2 not a JPEG") << Mutation([](Source& s) { s.media[QStringLiteral("background.jpg")] = Png(); })
                                         << QStringLiteral("bank.json: ImageInfo.BackPic2: media/background.jpg does not decode as a JPEG picture");
    QTest::newRow("FZFile outside the folder") << setting("ImageInfo", "FZFile", "../regulations.html")
                                               << QStringLiteral("bank.json: ImageInfo.FZFile: \"../regulations.html\" is not a plain file name");
    // Text that is not UTF-8 is reported on its own line, also inside a
    // field that spans lines (the tail starts on line 9).
    QTest::newRow("not UTF-8") << Mutation([](Source& s) { s.csvTail = "Q9,\xff\n"; })
                               << QStringLiteral("questions.csv:9: not UTF-8 text");
    QTest::newRow("not UTF-8 in a quoted field") << Mutation([](Source& s) { s.csvTail = "\"Q9\",\"first\nsecond \xe4\xb8\"\n"; })
                                                 << QStringLiteral("questions.csv:10: not UTF-8 text");
    QTest::newRow("bank.json not UTF-8") << Mutation([](Source& s) { s.rawSettings = "{\n  \"LXInfo\": {\n    \"Phone\": \"\xff\"\n  }\n}\n"; })
                                         << QStringLiteral("bank.json:3: not valid JSON");
    QTest::newRow("document named as the bank") << setting("ImageInfo", "ExamFZ", "QuestionDB.dll")
                                                << QStringLiteral("bank.json: ImageInfo.ExamFZ: \"QuestionDB.dll\" names a file of the program");
    QTest::newRow("document name with a path") << setting("ImageInfo", "SoftHelp", "../软件说明.html")
                                               << QStringLiteral("bank.json: ImageInfo.SoftHelp: \"../软件说明.html\" is not a plain file name");
}

void TestQbank::refusesBadSource() {
    QFETCH(Mutation, mutate);
    QFETCH(QString, message);

    QTemporaryDir dir;
    Source source = Source::Good();
    mutate(source);
    const QString sourceDir = dir.filePath(QStringLiteral("src"));
    source.WriteTo(sourceDir);
    QDir out(dir.filePath(QStringLiteral("out")));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    const QString bank = out.filePath(QStringLiteral("QuestionDB.dll"));

    const RunResult fresh = Qbank({QStringLiteral("build"), sourceDir, bank});
    QCOMPARE(fresh.exitCode, 1);
    QVERIFY2(fresh.err.contains(message), qPrintable(fresh.err));
    QVERIFY(fresh.err.contains(QStringLiteral("problem(s)")));
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    Source::Save(bank, "the old bank");
    const RunResult over = Qbank({QStringLiteral("build"), sourceDir, bank});
    QCOMPARE(over.exitCode, 1);
    QCOMPARE(ReadAll(bank), QByteArray("the old bank"));
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"QuestionDB.dll"});
}

void TestQbank::reportsEveryProblem() {
    QTemporaryDir dir;
    Source source = Source::Good();
    source.Set(QStringLiteral("Q1"), QStringLiteral("TitleAnswer"), QStringLiteral("E"));
    source.Set(QStringLiteral("Q3"), QStringLiteral("TitleAnswer"), QStringLiteral("是"));
    source.SetSetting(QStringLiteral("TitleTypeValue"), QStringLiteral("ExamTime"), QStringLiteral("一小时"));
    source.WriteTo(dir.path());

    const RunResult result = Qbank({QStringLiteral("build"), dir.path(), dir.filePath(QStringLiteral("b.dll"))});
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith(QStringLiteral("questions.csv:2: TitleAnswer: \"E\"")));
    QVERIFY(lines[1].startsWith(QStringLiteral("questions.csv:6: TitleAnswer: \"是\"")));
    QVERIFY(lines[2].startsWith(QStringLiteral("bank.json: TitleTypeValue.ExamTime:")));
    QVERIFY(lines[3].startsWith(QStringLiteral("3 problem(s)")));
}

void TestQbank::refusesMediaThatIsNoFileOfTheFolder_data() {
    QTest::addColumn<FolderMutation>("mutate");
    QTest::addColumn<QString>("message");  // empty: the bank builds

    // Replaces media/<name> by a link to target (relative to media/, or absolute).
    auto link = [](const char* name, const std::function<QString(const QString&)>& target) {
        return FolderMutation([=](const QString& src) {
            const QString path = QDir(src).filePath(QStringLiteral("media/") + QString::fromUtf8(name));
            const QString to = target(src);
            QFile::remove(path);
            QVERIFY(QFile::link(to, path));
        });
    };
    auto outside = [](const char* file, const QByteArray& bytes) {
        return [=](const QString& src) {
            const QString path = QDir(src).filePath(QStringLiteral("../") + QString::fromUtf8(file));
            Source::Save(path, bytes);
            return QFileInfo(path).absoluteFilePath();
        };
    };
    QTest::newRow("picture linked outside") << link("q4.jpg", outside("outside.jpg", Jpeg(Qt::red)))
                                            << QStringLiteral("questions.csv:7: MediaFile: media/q4.jpg is a link to ");
    QTest::newRow("document linked to a private key")
        << link("regulations.html", outside("id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----"))
        << QStringLiteral("bank.json: ImageInfo.FZFile: media/regulations.html is a link to ");
    QTest::newRow("relative link out of media") << link("q4.jpg", [](const QString& src) {
        Source::Save(QDir(src).filePath(QStringLiteral("beside.jpg")), Jpeg(Qt::red));
        return QStringLiteral("../beside.jpg");
    }) << QStringLiteral("outside media/");
    QTest::newRow("link to a folder") << link("q4.jpg", [](const QString& src) { return src; })
                                      << QStringLiteral("questions.csv:7: MediaFile: media/q4.jpg is a link to ");
    QTest::newRow("dangling link") << link("q4.jpg", [](const QString&) { return QStringLiteral("nowhere.jpg"); })
                                   << QStringLiteral("questions.csv:7: MediaFile: media/q4.jpg is a link to a file that does not exist");
    QTest::newRow("a folder") << FolderMutation([](const QString& src) {
        QFile::remove(QDir(src).filePath(QStringLiteral("media/q4.jpg")));
        QVERIFY(QDir(src).mkpath(QStringLiteral("media/q4.jpg")));
    }) << QStringLiteral("questions.csv:7: MediaFile: media/q4.jpg is not a regular file");
#ifdef Q_OS_UNIX
    // Opening a pipe for reading would wait for a writer for ever.
    QTest::newRow("a named pipe") << FolderMutation([](const QString& src) {
        const QString path = QDir(src).filePath(QStringLiteral("media/q4.jpg"));
        QFile::remove(path);
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }) << QStringLiteral("questions.csv:7: MediaFile: media/q4.jpg is not a regular file");
#endif
    QTest::newRow("link inside media builds") << link("q4.jpg", [](const QString& src) {
        QFile::rename(QDir(src).filePath(QStringLiteral("media/q4.jpg")), QDir(src).filePath(QStringLiteral("media/real.jpg")));
        return QStringLiteral("real.jpg");
    }) << QString();
}

void TestQbank::refusesMediaThatIsNoFileOfTheFolder() {
    QFETCH(FolderMutation, mutate);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    Source::Good().WriteTo(src);
    mutate(src);
    QDir out(dir.filePath(QStringLiteral("out")));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    const QString bank = out.filePath(QStringLiteral("QuestionDB.dll"));

    const RunResult result = Qbank({QStringLiteral("build"), src, bank});
    if (message.isEmpty()) {
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(TableContents(bank).value("BankTestPic").first(),
                 QStringLiteral("QString:Q4|QByteArray:") + QString::fromLatin1(Jpeg(Qt::red).toHex()));
        return;
    }
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestQbank::buildWarnsOfOptionsWithoutLettersButWrites() {
    QTemporaryDir dir;
    Source source = Source::Good();
    source.Set(QStringLiteral("Q1"), QStringLiteral("TitleItems"), QStringLiteral("甲|乙|丙|丁"));
    source.WriteTo(dir.filePath(QStringLiteral("src")));
    const QString bank = dir.filePath(QStringLiteral("QuestionDB.dll"));

    const RunResult built = Qbank({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), bank});
    QCOMPARE(built.exitCode, 0);
    QVERIFY2(built.err.startsWith(QStringLiteral("warning: questions.csv:2: TitleItems: the options carry no letters")),
             qPrintable(built.err));
    QCOMPARE(built.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(TableContents(bank).value("BankTestlib").size(), 5);

    const RunResult checked = Qbank({QStringLiteral("check"), bank});
    QCOMPARE(checked.exitCode, 0);
    const QStringList lines = checked.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("warning: BankTestlib row 1 (TitleID \"Q1\"): TitleItems: the options carry no letters")));
    QCOMPARE(lines[1], QStringLiteral("ok: 5 questions, 1 warning(s)"));
}

// A large source made before options carried letters warns of every row:
// the first warnings are listed, the rest counted.
void TestQbank::manyWarningsAreCountedNotListed() {
    QTemporaryDir dir;
    Source source = Source::Good();
    for (int i = 0; i < 150; ++i) {
        QStringList row = source.Row(QStringLiteral("Q1"));
        row[0] = QStringLiteral("W%1").arg(i);
        row[2] = QStringLiteral("甲|乙");
        source.rows << row;
    }
    source.WriteTo(dir.path());
    const RunResult built = Qbank({QStringLiteral("build"), dir.path(), dir.filePath(QStringLiteral("b.dll"))});
    QCOMPARE(built.exitCode, 0);
    const QStringList lines = built.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 101);
    QVERIFY(lines[99].startsWith(QStringLiteral("warning: questions.csv:108: TitleItems:")));
    QCOMPARE(lines[100], QStringLiteral("warning: ... and 50 more warning(s), not listed"));
    QVERIFY(built.out.endsWith(QStringLiteral(": 155 questions\n")));
}

void TestQbank::csvReadsTheSameInChunksOfAnySize_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("firstErrorLine");  // 0: none
    QTest::newRow("quoting and line ends")
        << QByteArray("\xEF\xBB\xBF" "a,\"b,\"\"c\"\"\"\r\nd,\"e\r\nf\",g\r\n\r\nh\ri,\"j\nk\"x\n") << 4 << 6;
    QTest::newRow("Chinese") << QByteArray("题目,选项一|选项二\n第二行,“引号”,\"多\n行\"\n") << 2 << 0;
    QTest::newRow("not UTF-8 on line 3") << QByteArray("a,b\nc,d\ne,\xff\nf\n") << 2 << 3;
    QTest::newRow("overlong form") << QByteArray("a\n\xc0\xaf\n") << 1 << 2;
    QTest::newRow("surrogate") << QByteArray("a\nb\xed\xa0\x80\n") << 1 << 2;
    QTest::newRow("character cut at the end") << QByteArray("a\n\"b\nc\xe4\xb8") << 1 << 3;
    QTest::newRow("quote never closed") << QByteArray("a\n\"b\nc") << 2 << 2;
}

void TestQbank::csvReadsTheSameInChunksOfAnySize() {
    QFETCH(QByteArray, text);
    QFETCH(int, records);
    QFETCH(int, firstErrorLine);
    auto read = [&](qsizetype chunk) {
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        Csv::Reader reader(buffer, chunk);
        Csv::RawRecord record;
        QList<Csv::Error> errors;
        QStringList result;
        while (reader.Next(record, errors))
            result << QStringLiteral("%1:%2").arg(record.line).arg(record.Fields().join(QStringLiteral("][")));
        for (const Csv::Error& error : errors)
            result << QStringLiteral("error %1/%2: %3").arg(error.line).arg(error.field).arg(error.text);
        return std::pair{result, errors};
    };
    const auto [whole, errors] = read(1 << 20);
    QCOMPARE(whole.size() - errors.size(), records);
    QCOMPARE(errors.isEmpty() ? 0 : errors.first().line, firstErrorLine);
    for (const qsizetype chunk : {1, 2, 3, 4, 5, 7, 16})
        QCOMPARE(read(chunk).first, whole);
}

void TestQbank::fullDiskLeavesTheOldFiles_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("freeKb");
    // The unpacked folder holds five media files; with room for them alone
    // the dump fails on questions.csv, which the long analysis makes large.
    QTest::newRow("dump, no room at all") << QStringLiteral("dump") << 0;
    QTest::newRow("dump, room for the media only") << QStringLiteral("dump") << 24;
    QTest::newRow("build, no room at all") << QStringLiteral("build") << 0;
    QTest::newRow("build, room for a part") << QStringLiteral("build") << 16;
}

void TestQbank::fullDiskLeavesTheOldFiles() {
    QFETCH(QString, command);
    QFETCH(int, freeKb);
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare is not installed: no small tmpfs can be mounted for this test");

    QTemporaryDir dir;
    Source source = Source::Good();
    source.Set(QStringLiteral("Q1"), QStringLiteral("TitleAnalysis"), QString(40000, QChar(u'析')));
    source.WriteTo(dir.filePath(QStringLiteral("src")));
    const QString bank = dir.filePath(QStringLiteral("QuestionDB.dll"));
    QCOMPARE(Qbank({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), bank}).exitCode, 0);

    // What the disk holds before: the user's edited unpacked folder, or an old bank.
    const QString old = dir.filePath(QStringLiteral("old"));
    if (command == QStringLiteral("dump")) {
        QCOMPARE(Qbank({QStringLiteral("dump"), bank, old}).exitCode, 0);
        Source::Save(old + QStringLiteral("/bank.json"), "{\"edited\": \"by the user\"}\n");
    } else {
        QVERIFY(QDir().mkpath(old));
        Source::Save(old + QStringLiteral("/QuestionDB.dll"), "the old bank");
    }
    // Every file under a folder by its relative path, hidden ones too.
    auto files = [](const QString& root) {
        QMap<QString, QByteArray> found;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            found.insert(QDir(root).relativeFilePath(path), ReadAll(path));
        }
        return found;
    };
    const QMap<QString, QByteArray> oldFiles = files(old);

    // In a mount namespace of its own: a tmpfs holding the old files, filled
    // up to the free room asked for; the result is copied out for checking.
    const QString after = dir.filePath(QStringLiteral("after"));
    QVERIFY(QDir().mkpath(after));
    const QString script = QStringLiteral(
        "set -e\n"
        "disk=\"$1\"; mkdir -p \"$disk\"\n"
        "mount -t tmpfs -o size=1m tmpfs \"$disk\"\n"
        "cp -a \"$2/.\" \"$disk/\"\n"
        "dd if=/dev/zero of=\"$disk/reserve\" bs=1024 count=\"$3\" 2>/dev/null\n"
        "dd if=/dev/zero of=\"$disk/filler\" bs=4096 2>/dev/null || true\n"
        "rm \"$disk/reserve\"\n"
        "set +e\n"
        "if [ \"$4\" = dump ]; then \"$5\" dump \"$6\" \"$disk\"; else \"$5\" build \"$7\" \"$disk/QuestionDB.dll\"; fi\n"
        "echo $? > \"$8/exit\"\n"
        "rm -f \"$disk/filler\"\n"
        "cp -a \"$disk/.\" \"$8/disk\"\n");
    const RunResult run = RunProgram(unshare, {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                               QStringLiteral("sh"), dir.filePath(QStringLiteral("mnt")), old,
                                               QString::number(freeKb), command, QStringLiteral(QBANK_PATH), bank,
                                               dir.filePath(QStringLiteral("src")), after});
    if (!QFile::exists(after + QStringLiteral("/exit")))
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (unshare -rm sh: %1)").arg(run.err.trimmed())));

    // Each file is the old one, whole (a small one too, which Qt buffers), or
    // the new one; nothing half written is left beside them.
    const QMap<QString, QByteArray> newFiles = files(after + QStringLiteral("/disk"));
    QCOMPARE(newFiles.keys(), oldFiles.keys());
    for (auto it = oldFiles.cbegin(); it != oldFiles.cend(); ++it)
        QVERIFY2(newFiles.value(it.key()) == it.value(), qPrintable(it.key()));
    // The failure is told, with the system's reason.
    QCOMPARE(ReadAll(after + QStringLiteral("/exit")).trimmed(), QByteArray("2"));
    QVERIFY2(run.err.contains(QStringLiteral("No space left on device")) || run.err.contains(QStringLiteral("disk is full")),
             qPrintable(run.err));
}

void TestQbank::loadersGetTheSameRowsWithoutTheFilterIndexes() {
    // Rows whose filter values interleave, so that rows read in index order
    // instead of stored order would come out in another order.
    Source source = Source::Good();
    source.rows.clear();
    source.media.remove(QStringLiteral("q4.jpg"));
    source.media.remove(QStringLiteral("q5.swf"));
    const QStringList types{QStringLiteral("单选"), QStringLiteral("多选"), QStringLiteral("判断")};
    const QStringList chapters{QStringLiteral("第二章"), QStringLiteral("第一章"), QStringLiteral("第三章")};
    const int errorNums[] = {5, 0, 4, 1, 7, 2, 3, 4, 0, 1, 6, 3};
    for (int i = 0; i < 36; ++i) {
        QStringList row(16);
        const QString type = types[i % 3];
        row[0] = QStringLiteral("K%1").arg(35 - i);  // keys sort against the stored order
        row[1] = QStringLiteral("题目%1").arg(i % 5);
        row[2] = type == QStringLiteral("判断") ? QStringLiteral("正确|错误") : QStringLiteral("A．甲|B．乙|C．丙");
        row[3] = type;
        row[4] = QStringLiteral("1");
        row[5] = type == QStringLiteral("单选") ? QStringLiteral("A") : type == QStringLiteral("多选") ? QStringLiteral("AC") : QStringLiteral("对");
        row[8] = i % 4 == 1 ? QStringLiteral("1") : QString();
        row[9] = i % 7 == 3 ? QStringLiteral("考试题库") : QStringLiteral("章节练习");
        row[10] = i % 2 ? QStringLiteral("练习甲") : QStringLiteral("练习乙");
        row[11] = chapters[(i / 2) % 3];
        row[12] = QStringLiteral("0%1").arg((i / 2) % 3);
        row[13] = QString::number(errorNums[i % 12]);
        source.rows << row;
    }
    QTemporaryDir dir;
    source.WriteTo(dir.filePath(QStringLiteral("src")));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("indexed"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("plain"))));
    const QString indexed = dir.filePath(QStringLiteral("indexed/QuestionDB.dll"));
    const RunResult built = Qbank({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), indexed});
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    // A bank made elsewhere: the same rows without any index.
    const QString plain = dir.filePath(QStringLiteral("plain/QuestionDB.dll"));
    QVERIFY(QFile::copy(indexed, plain));
    {
        SqlDatabase db;
        db.Open(plain, BankKey());
        QStringList names;
        SqlStatement list = db.Prepare(QStringLiteral("select name from sqlite_master where type = 'index'"));
        while (list.Step())
            names << list.Text(0);
        QCOMPARE(names.size(), 2 + BankIndexes::FilterIndexNames().size());
        for (const QString& name : names)
            db.Exec(QStringLiteral("drop index %1").arg(name));
        db.Exec(QStringLiteral("drop table sqlite_stat1"));
    }

    // Every statement of the three practice starters and of the exam paper.
    QList<std::function<bool(Tdm&, QuestionList&)>> loads;
    QStringList names;
    for (const QString& bankName : {QStringLiteral("练习甲"), QStringLiteral("练习乙")}) {
        loads << [=](Tdm& m, QuestionList& l) { return LoadPracticeBank(m, l, QStringLiteral("练习"), bankName); };
        names << QStringLiteral("bank ") + bankName;
    }
    const CategoryType categoryTypes[] = {CategoryType::None, CategoryType::Single, CategoryType::Judge,
                                          CategoryType::Multiple, CategoryType::Picture};
    for (const QString& chapter : {QString(), chapters[1]})
        for (const CategoryType type : categoryTypes) {
            const PracticeQuery query = BuildCategorySql(chapter, type);
            loads << [=](Tdm& m, QuestionList& l) { return LoadCategoryQuestions(m, l, query); };
            names << query.sql;
        }
    const ReviewType reviewTypes[] = {ReviewType::Single, ReviewType::Judge, ReviewType::Multiple, ReviewType::Picture,
                                      ReviewType::All};
    const ReviewCount counts[] = {ReviewCount::Once, ReviewCount::Twice, ReviewCount::Thrice, ReviewCount::MoreThanThrice};
    for (const QString& chapter : {AllChaptersItem(), chapters[0]})
        for (const ReviewType type : reviewTypes)
            for (const ReviewCount count : counts) {
                loads << [=](Tdm& m, QuestionList& l) { return LoadReviewQuestions(m, l, chapter, type, count); };
                names << BuildReviewSql(chapter, type, count).sql + QStringLiteral(" :1=%1").arg(int(count));
            }
    for (const QString& order : ExamOrderSuffixes()) {
        loads << [=](Tdm& m, QuestionList& l) {
            TQuesNumInfo parts;
            parts.RadioNum = parts.MultiSelectNum = parts.JudgeNum = 5;
            return BuildExamPaper(m, parts, l, [&] { return order; });
        };
        names << QStringLiteral("paper") + order;
    }

    auto idsOf = [&](const QString& directory) {
        Tdm module;
        module.BankDirectory = directory;
        module.Connect();
        QList<QStringList> result;
        for (const auto& load : loads) {
            QuestionList list;
            QStringList ids;
            if (load(module, list))
                for (int i = 0; i < list.Count(); ++i)
                    ids << list.At(i).AskID;
            result << ids;
        }
        return result;
    };
    const QList<QStringList> withIndexes = idsOf(dir.filePath(QStringLiteral("indexed")));
    const QList<QStringList> without = idsOf(dir.filePath(QStringLiteral("plain")));
    int nonEmpty = 0;
    for (qsizetype i = 0; i < loads.size(); ++i) {
        QVERIFY2(withIndexes[i] == without[i], qPrintable(names[i] + QStringLiteral(": ") + withIndexes[i].join(u' ') +
                                                          QStringLiteral(" / ") + without[i].join(u' ')));
        nonEmpty += withIndexes[i].size() > 1 ? 1 : 0;
    }
    QVERIFY(nonEmpty > loads.size() / 2);

    // The loads a user waits for seek through an index; a wrong count above
    // a number must not (it would come sorted by the count).
    SqlDatabase db;
    db.Open(indexed, BankKey());
    auto plan = [&](const QString& sql) {
        SqlStatement explain = db.Prepare(QStringLiteral("explain query plan ") + sql);
        QStringList steps;
        while (explain.Step())
            steps << explain.Text(explain.ColumnCount() - 1);
        return steps.join(u' ');
    };
    QVERIFY(plan(QStringLiteral("select * from  BankTestlib where TopicTypes like ? and ExamName=? and QuestionTypes =?"))
                .contains(QStringLiteral("USING INDEX BankTestlib_ExamName (ExamName=? AND QuestionTypes=?)")));
    QVERIFY(plan(BuildCategorySql(chapters[1], CategoryType::None).sql).contains(QStringLiteral("USING INDEX BankTestlib_Sections")));
    QVERIFY(plan(BuildReviewSql(AllChaptersItem(), ReviewType::All, ReviewCount::Once).sql)
                .contains(QStringLiteral("USING INDEX BankTestlib_ErrorNum (ErrorNum=?)")));
    QVERIFY(plan(BuildReviewSql(AllChaptersItem(), ReviewType::All, ReviewCount::MoreThanThrice).sql)
                .contains(QStringLiteral("SCAN TABLE BankTestlib")));

    // The program writes its marks and positions into a bank without any
    // index and leaves it without one.
    {
        Tdm module;
        module.BankDirectory = dir.filePath(QStringLiteral("plain"));
        module.Connect();
        QuestionList list;
        QVERIFY(LoadCategoryQuestions(module, list, BuildCategorySql(QString(), CategoryType::None)));
        list.At(0).StoreAnswer(QStringLiteral("X"));
        list.At(1).StoreAnswer(list.At(1).RightAnswer);
        PracticeMarks().Write(module, list);
        SaveProgress(module, QStringLiteral("全部"), 3);
        ExamMarks().ScoreExam(module, list);
    }
    SqlDatabase after;
    after.Open(plain, BankKey());
    QCOMPARE(after.ScalarValue(QStringLiteral("select count(*) from sqlite_master where type = 'index' or name like 'sqlite_stat%'")).toInt(), 0);
    QCOMPARE(after.ScalarValue(QStringLiteral("select Ver from VerInfo where Name = '全部'")).toInt(), 3);
}

void TestQbank::failedReplaceLeavesNoTemporaryFile() {
    QTemporaryDir dir;
    Source::Good().WriteTo(dir.filePath(QStringLiteral("src")));
    QDir out(dir.filePath(QStringLiteral("out")));
    QVERIFY(out.mkpath(QStringLiteral("QuestionDB.dll")));  // a folder where the bank should go
    Source::Save(out.filePath(QStringLiteral("QuestionDB.dll/keep")), "kept");

    const RunResult result =
        Qbank({QStringLiteral("build"), dir.filePath(QStringLiteral("src")), out.filePath(QStringLiteral("QuestionDB.dll"))});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("cannot replace it")), qPrintable(result.err));
    QCOMPARE(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"QuestionDB.dll"});
    QCOMPARE(ReadAll(out.filePath(QStringLiteral("QuestionDB.dll/keep"))), QByteArray("kept"));
}

void TestQbank::shellOpensBuiltBankOnlyWithKey() {
    if (m_shell.isEmpty())
        QSKIP("the sqlcipher shell is not installed");
    QTemporaryDir dir;
    const QString bank = BuildGood(dir);
    QVERIFY(!bank.isEmpty());

    const RunResult keyed = RunProgram(m_shell, {bank},
                                       QStringLiteral("PRAGMA key='%1';\nselect count(*) from BankTestlib;\n").arg(Key).toUtf8());
    QVERIFY2(keyed.err.isEmpty(), qPrintable(keyed.err));
    QCOMPARE(keyed.out.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("5"));

    const RunResult unkeyed = RunProgram(m_shell, {bank}, "select count(*) from BankTestlib;\n");
    QVERIFY2(unkeyed.err.contains(QStringLiteral("not a database")), qPrintable(unkeyed.err));
    QVERIFY(!unkeyed.out.contains(QLatin1Char('5')));
}

void TestQbank::bankMadeByShellOpensThroughTdm() {
    if (m_shell.isEmpty())
        QSKIP("the sqlcipher shell is not installed");
    QTemporaryDir dir;
    const QString bank = dir.filePath(QString::fromLatin1(Tdm::BankFileName));
    const RunResult made = RunProgram(
        m_shell, {bank},
        QStringLiteral("PRAGMA key='%1';\n"
                       "create table BankTestlib (TitleID text, Titles text, ErrorNum integer);\n"
                       "insert into BankTestlib values ('S1', '命令行写入', 2);\n")
            .arg(Key)
            .toUtf8());
    QVERIFY2(made.exitCode == 0 && made.err.isEmpty(), qPrintable(made.err));

    Tdm module;
    module.BankDirectory = dir.path();
    module.Connect();
    module.OpenTable(QStringLiteral("BankTestlib"));
    QCOMPARE(module.Tab.RecordCount(), 1);
    QCOMPARE(module.Tab.FieldByName(QStringLiteral("Titles")).AsString(), QStringLiteral("命令行写入"));
    QCOMPARE(module.Tab.FieldByName(QStringLiteral("ErrorNum")).AsInteger(), 2);
}

void TestQbank::checkPassesBuiltBank() {
    QTemporaryDir dir;
    const QString bank = BuildGood(dir);
    QVERIFY(!bank.isEmpty());
    const RunResult result = Qbank({QStringLiteral("check"), bank});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("ok: 5 questions\n"));
}

void TestQbank::checkListsEveryProblem() {
    BankFixture bank;
    QuestionRow good;
    good.TitleID = QStringLiteral("G1");
    good.TitleItems = QStringLiteral("A．甲|B．乙|C．丙|D．丁");
    bank.AddQuestion(good);
    QuestionRow badAnswer = good;
    badAnswer.TitleID = QStringLiteral("B1");
    badAnswer.TitleAnswer = QStringLiteral("E");
    bank.AddQuestion(badAnswer);
    QuestionRow noPicture = good;
    noPicture.TitleID = QStringLiteral("P1");
    noPicture.FilesExt = QStringLiteral(".jpg");
    bank.AddQuestion(noPicture);
    bank.Exec(QStringLiteral("drop table LXInfo"));

    const RunResult result = Qbank({QStringLiteral("check"), bank.Path()});
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines,
             (QStringList{QStringLiteral("LXInfo: table is missing"),
                          QStringLiteral("BankTestlib row 2 (TitleID \"B1\"): TitleAnswer: \"E\" is not a valid answer for 单选 "
                                         "(one letter A-D, within the 4 options)"),
                          QStringLiteral("BankTestlib row 3 (TitleID \"P1\"): BankTestPic: no row for this TitleID, but FilesExt "
                                         "\".jpg\" needs a picture"),
                          QStringLiteral("3 problem(s)")}));
}

void TestQbank::checkReportsDocumentNames_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<bool>("hasDocument");
    QTest::addColumn<QString>("problem");  // empty: none
    const QString programFile = QStringLiteral("names a file of the program");
    const QString notPlain = QStringLiteral("is not a plain file name");
    QTest::newRow("a page") << "ExamFZ" << QVariant(QStringLiteral("相关法规.html")) << true << QString();
    QTest::newRow("no document") << "SoftHelp" << QVariant() << false << QString();
    QTest::newRow("the bank") << "ExamFZ" << QVariant(QStringLiteral("QuestionDB.dll")) << true << programFile;
    QTest::newRow("the bank, case and dots") << "ExamFZ" << QVariant(QStringLiteral("questiondb.DLL. ")) << true << programFile;
    QTest::newRow("the program") << "SoftHelp" << QVariant(QStringLiteral("qexam")) << true << programFile;
    QTest::newRow("the web module") << "SoftHelp" << QVariant(QStringLiteral("libqexam_web.so")) << true << programFile;
    QTest::newRow("Qt's settings") << "ExamFZ" << QVariant(QStringLiteral("qt.conf")) << true << programFile;
    QTest::newRow("a library") << "ExamFZ" << QVariant(QStringLiteral("libQt6Core.so.6")) << true << programFile;
    QTest::newRow("a program") << "ExamFZ" << QVariant(QStringLiteral("setup.exe")) << false << programFile;
    QTest::newRow("up a folder") << "ExamFZ" << QVariant(QStringLiteral("../QuestionDB.dll")) << true << notPlain;
    QTest::newRow("absolute") << "SoftHelp" << QVariant(QStringLiteral("/home/user/.bashrc")) << true << notPlain;
    QTest::newRow("Windows path") << "SoftHelp" << QVariant(QStringLiteral("..\\help.html")) << true << notPlain;
    QTest::newRow("drive") << "SoftHelp" << QVariant(QStringLiteral("C:help.html")) << true << notPlain;
    QTest::newRow("dot dot") << "ExamFZ" << QVariant(QStringLiteral("..")) << true << notPlain;
    QTest::newRow("no name for a document") << "ExamFZ" << QVariant(QString()) << true
                                            << QStringLiteral("empty, but FZFile holds a document");
}

void TestQbank::checkReportsDocumentNames() {
    QFETCH(QString, column);
    QFETCH(QVariant, name);
    QFETCH(bool, hasDocument);
    QFETCH(QString, problem);
    BankFixture bank;
    QuestionRow question;
    question.TitleID = QStringLiteral("Q1");
    question.TitleItems = QStringLiteral("A．甲|B．乙");
    bank.AddQuestion(question);
    const QString fileColumn = column == QStringLiteral("ExamFZ") ? QStringLiteral("FZFile") : QStringLiteral("HelpFile");
    bank.Insert(QStringLiteral("ImageInfo"), {{column, name},
                                             {fileColumn, hasDocument ? QVariant(QByteArray("<p>页</p>")) : QVariant()}});

    const RunResult result = Qbank({QStringLiteral("check"), bank.Path()});
    if (problem.isEmpty()) {
        QCOMPARE(result.out, QStringLiteral("ok: 1 questions\n"));
        QCOMPARE(result.exitCode, 0);
        return;
    }
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("ImageInfo row 1: %1: ").arg(column)) && lines[0].contains(problem),
             qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("1 problem(s)"));
}

void TestQbank::checkWarnsOfOptionsWithoutLetters_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("warning");  // empty: none
    const QString none = QStringLiteral("TitleItems: the options carry no letters");
    QTest::newRow("lettered") << "单选" << "A．甲|B．乙|C．丙|D．丁" << "A" << QString();
    QTest::newRow("other marks") << "多选" << "A. 甲|(B) 乙|（C）丙|D、丁" << "AB" << QString();
    QTest::newRow("empty option keeps its letter") << "单选" << "A．甲||C．丙" << "C" << QString();
    QTest::newRow("no letters") << "单选" << "甲|乙|丙" << "A" << none;
    QTest::newRow("words that start with a letter") << "多选" << "Apple|Banana" << "AB" << none;
    QTest::newRow("one missing") << "多选" << "A．甲|乙|C．丙" << "AC"
                                 << QStringLiteral("TitleItems: option B does not begin with its letter");
    QTest::newRow("letters swapped") << "单选" << "B．甲|A．乙" << "A"
                                     << QStringLiteral("TitleItems: options A, B do not begin with their letters");
    QTest::newRow("true/false needs none") << "判断" << "正确|错误" << "对" << QString();
}

void TestQbank::checkWarnsOfOptionsWithoutLetters() {
    QFETCH(QString, type);
    QFETCH(QString, items);
    QFETCH(QString, answer);
    QFETCH(QString, warning);
    BankFixture bank;
    QuestionRow question;
    question.TitleID = QStringLiteral("Q1");
    question.QuestionTypes = type;
    question.TitleItems = items;
    question.TitleAnswer = answer;
    bank.AddQuestion(question);

    const RunResult result = Qbank({QStringLiteral("check"), bank.Path()});
    QCOMPARE(result.exitCode, 0);
    if (warning.isEmpty()) {
        QCOMPARE(result.out, QStringLiteral("ok: 1 questions\n"));
        return;
    }
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("warning: BankTestlib row 1 (TitleID \"Q1\"): ") + warning), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("ok: 1 questions, 1 warning(s)"));
}

void TestQbank::checkRefusesUnopenableBank_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("题库文件不存在");
    QTest::newRow("not a bank") << QByteArray(4096, 'x') << QStringLiteral("题库文件已损坏或不是本程序的题库");
}

void TestQbank::checkRefusesUnopenableBank() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("QuestionDB.dll"));
    if (!content.isEmpty())
        Source::Save(bank, content);
    const RunResult result = Qbank({QStringLiteral("check"), bank});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

void TestQbank::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("tool help") << QStringList{"--help"} << 0 << "Usage: qbank COMMAND" << QString();
    QTest::newRow("build help") << QStringList{"build", "--help"} << 0 << "Usage: qbank build SOURCE_DIR OUT_FILE" << QString();
    QTest::newRow("dump help") << QStringList{"dump", "-h"} << 0 << "Usage: qbank dump BANK OUT_DIR" << QString();
    QTest::newRow("check help") << QStringList{"check", "--help"} << 0 << "Usage: qbank check BANK" << QString();
    QTest::newRow("no command") << QStringList{} << 2 << QString() << "Usage: qbank COMMAND";
    QTest::newRow("unknown command") << QStringList{"make"} << 2 << QString() << "unknown command \"make\"";
    QTest::newRow("missing argument") << QStringList{"build", "src"} << 2 << QString() << "expected 2 argument(s), got 1";
    QTest::newRow("no source folder") << QStringList{"build", "/nonexistent/src", "out.dll"} << 2 << QString() << "no such folder";
}

void TestQbank::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const RunResult result = Qbank(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(out.isEmpty() ? result.out.isEmpty() : result.out.startsWith(out), qPrintable(result.out));
    QVERIFY2(err.isEmpty() ? result.err.isEmpty() : result.err.contains(err), qPrintable(result.err));
}

QTEST_MAIN(TestQbank)
#include "tst_qbank.moc"
