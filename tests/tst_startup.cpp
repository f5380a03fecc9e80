// What the program does with its command line, and a bank named on it.
#include "BankFixture.h"
#include "FakeMessages.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "store/Tdm.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QtTest>

// Tests the start of the program: how `CommandLine::Parse` reads arguments, how the built program
// answers with no display, and how `RunApplication` opens a bank file passed to it.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot, so the rows below can expect the name qexam and
    // `QEXAM_VERSION` in the printed texts.
    void initTestCase() {
        QCoreApplication::setApplicationName("qexam");
        QCoreApplication::setApplicationVersion(QEXAM_VERSION);
    }

    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("bankFile");
        QTest::addColumn<QString>("text");  // contained in the text printed
        using A = CommandLine::Action;
        // A relative bank name is expected as an absolute path under the current folder, so
        // `--bank exam2.db` becomes cwd + "/exam2.db".
        const QString cwd = QDir::currentPath();
        QTest::newRow("nothing") << QStringList{} << int(A::Run) << "" << "";
        QTest::newRow("relative bank") << QStringList{"--bank", "exam2.db"} << int(A::Run) << cwd + "/exam2.db" << "";
        QTest::newRow("bank with =") << QStringList{"--bank=/data/exam2.db"} << int(A::Run) << "/data/exam2.db" << "";
        QTest::newRow("help") << QStringList{"--help"} << int(A::ShowHelp) << "" << "--bank <file>";
        // A help option still wins when an unknown option comes before it.
        QTest::newRow("-h beside a mistake") << QStringList{"--bogus", "-h"} << int(A::ShowHelp) << "" << "-v, --version";
        QTest::newRow("version") << QStringList{"--version"} << int(A::ShowVersion) << "" << "qexam " QEXAM_VERSION "\n";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << int(A::Fail) << "" << "qexam: Unknown option 'bogus'.";
        QTest::newRow("bank without file") << QStringList{"--bank"} << int(A::Fail) << "" << "Missing value after '--bank'";
        // An empty value after = fails just as a missing value does.
        QTest::newRow("bank with empty file") << QStringList{"--bank="} << int(A::Fail) << "" << "--bank 后面缺少题库文件名";
        QTest::newRow("stray argument") << QStringList{"exam2.db"} << int(A::Fail) << "" << "多余的参数：exam2.db";
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, bankFile);
        QFETCH(QString, text);
        // The program name goes first because `Parse` is handed the whole argument list, starting
        // with its own name.
        const CommandLine line = CommandLine::Parse(QStringList{"qexam"} + arguments);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.bankFile, bankFile);
        // An empty expected text is contained in any text, so rows with "" check only the action
        // and the bank file.
        QVERIFY2(line.text.contains(text), qPrintable(line.text));
        // Errors exit with 1. Running, help and version exit with 0.
        QCOMPARE(line.ExitStatus(), line.IsError() ? 1 : 0);
        // Every error message ends with the line that points to `--help`.
        if (line.IsError())
            QVERIFY(line.text.endsWith("用 --help 查看可用的选项。\n"));
    }

    // --help and --version work without a display; mistakes go to stderr
    // with a failing status.
    void programAnswersWithoutWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "qexam " QEXAM_VERSION "\n" << "";
        QTest::newRow("help") << QStringList{"-h"} << 0 << "Usage: " << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 1 << "" << "qexam: Unknown option 'bogus'.";
    }
    void programAnswersWithoutWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With neither display variable set, no display server can be reached, so help and version
        // have to answer before any window is needed.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        // Only a mistake gets as far as the GUI, which then needs some platform.
        if (status == 0)
            environment.remove("QT_QPA_PLATFORM");
        program.setProcessEnvironment(environment);
        program.start(QEXAM_PATH, arguments);
        // If the program hangs for 30 seconds, for example while waiting on a display, the row
        // fails here rather than blocking the run.
        QVERIFY(program.waitForFinished(30000));
        const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        // An empty expected output means nothing may be printed; otherwise the output only has to
        // begin with it.
        QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    }

    // A bank named on the command line opens like the shipped one: its own
    // title as caption, its failures told the same way.
    void namedBankOpens_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("bank") << true;
        QTest::newRow("missing file") << false;
    }
    void namedBankOpens() {
        QFETCH(bool, exists);
        BankFixture fixture;
        fixture.Insert("TitleTypeValue", {{"SoftTitle", "第二套题库"}});
        // Closes the fixture's writer before the file is renamed and opened by the program.
        fixture.CloseWriter();
        // Any name in any folder will do.
        QTemporaryDir folder;
        const QString bank = folder.filePath("exam2.db");
        // In the missing row nothing is ever written at this path, so the temporary folder has no
        // file by that name.
        if (exists)
            QVERIFY(QFile::rename(fixture.Path(), bank));

        FakeMessages messages;
        QString caption;
        QString opened;
        QTimer look;
        look.setSingleShot(true);
        // Runs once the event loop inside `RunApplication` turns. It records the caption of the
        // visible main window and the path `dm` opened, then quits that loop so the call returns.
        connect(&look, &QTimer::timeout, &look, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == "TForm1" && window->isVisible())
                    caption = window->windowTitle();
            opened = dm ? dm->DB.Path() : QString();
            QCoreApplication::quit();
        });
        look.start(0);
        // No arguments are given; the bank path is passed in directly.
        const int status = RunApplication(*qApp, {}, bank);
        // When the bank fails to load, the loop may never run, so the timer is stopped here to
        // keep it from firing later.
        look.stop();
        // Delivers events still queued after the run so they do not carry over into the next row.
        QCoreApplication::processEvents();

        if (exists) {
            QCOMPARE(status, 0);
            QCOMPARE(caption, QString("第二套题库"));
            QCOMPARE(opened, bank);
            QVERIFY(messages.shown.isEmpty());
        } else {
            QCOMPARE(status, 1);
            // A missing file gives exactly two warnings, in this order: first the path that was
            // not found, then the failed load.
            QCOMPARE(messages.Log(), QStringList({"W:题库文件不存在：" + bank, "W:加载题库数据库失败！"}));
        }
    }
};

// Creates a `QApplication`, which `namedBankOpens` needs for its windows and for `qApp`.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
