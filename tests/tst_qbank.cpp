#include "BankFixture.h"
#include "SourceFormat.h"
#include "TestMedia.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/SqlDatabase.h"
#include "store/Tdm.h"

#include <QBuffer>
#include <QDir>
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
        s.rows << row(QStringLiteral("Q1"), QStringLiteral("单选"), QStringLiteral("甲|乙|丙|丁"), QStringLiteral("A"));
        QStringList multi = row(QStringLiteral("Q2"), QStringLiteral("多选"), QStringLiteral("a|b|c"), QStringLiteral("AC"));
        multi[1] = QStringLiteral("第一行\n第二行, with \"quotes\"");  // with the analysis below, spans lines 3 to 5
        multi[4] = QStringLiteral("0.5");
        multi[6] = QStringLiteral("解析\r\n保留原样");
        multi[13] = QStringLiteral("3");
        multi[14] = QStringLiteral("错题");
        s.rows << multi;
        s.rows << row(QStringLiteral("Q3"), QStringLiteral("判断"), QString(), QStringLiteral("对"));
        QStringList picture = row(QStringLiteral("Q4"), QStringLiteral("单选"), QStringLiteral("x|y"), QStringLiteral("B"));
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

Q_DECLARE_METATYPE(Mutation)

class TestQbank : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEveryTable();
    void refusesBadSource_data();
    void refusesBadSource();
    void reportsEveryProblem();
    void failedReplaceLeavesNoTemporaryFile();
    void shellOpensBuiltBankOnlyWithKey();
    void bankMadeByShellOpensThroughTdm();
    void checkPassesBuiltBank();
    void checkListsEveryProblem();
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
    bank.AddQuestion(good);
    QuestionRow badAnswer;
    badAnswer.TitleID = QStringLiteral("B1");
    badAnswer.TitleAnswer = QStringLiteral("E");
    bank.AddQuestion(badAnswer);
    QuestionRow noPicture;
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
