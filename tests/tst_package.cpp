// The Debian package as a user gets it: unpacked into a temporary root, its
// files where the system looks for them, and the installed program started
// on its shipped bank by a user who may not write the program's folder.
#include "BankFixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run Execute(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not finish: ") + program;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err += QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

bool SetMode(const QString& path, mode_t mode) { return chmod(QFile::encodeName(path).constData(), mode) == 0; }
}  // namespace

class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(QEXAM_DEB_PATH), "the package was not built (cpack fixture)");
        QVERIFY(m_root.isValid());
    }

    // Everything the package promises, where a Debian system looks for it.
    void layout() {
        Unpack();
        if (QTest::currentTestFailed())
            return;
        const QStringList files{
            "usr/lib/qexam/qexam",
            "usr/lib/qexam/libqexam_web.so",
            "usr/lib/qexam/libqexam_charts.so",
            "usr/lib/qexam/QuestionDB.dll",
            "usr/lib/qexam/ruffle/ruffle.js",
            "usr/lib/qexam/ruffle/MoviePage.html",
            "usr/bin/qbank",
            "usr/share/applications/org.qexam.qexam.desktop",
            "usr/share/icons/hicolor/scalable/apps/org.qexam.qexam.svg",
            "usr/share/icons/hicolor/48x48/apps/org.qexam.qexam.png",
            "usr/share/icons/hicolor/128x128/apps/org.qexam.qexam.png",
            "usr/share/icons/hicolor/256x256/apps/org.qexam.qexam.png",
            "usr/share/metainfo/org.qexam.qexam.metainfo.xml",
            "usr/share/man/man1/qexam.1.gz",
            "usr/share/man/man1/qbank.1.gz",
            "usr/share/doc/qexam/copyright",
            "usr/share/doc/qexam/changelog.gz",
        };
        for (const QString& file : files)
            QVERIFY2(QFileInfo(m_root.filePath(file)).isFile(), qPrintable(file));
        QCOMPARE(QFileInfo(m_root.filePath("usr/bin/qexam")).symLinkTarget(),
                 QFileInfo(m_root.filePath("usr/lib/qexam/qexam")).absoluteFilePath());
        QCOMPARE(QDir(m_root.filePath("usr/lib/qexam/ruffle")).entryList({"*.wasm"}).size(), 2);
        QCOMPARE(FileHash(m_root.filePath("usr/lib/qexam/QuestionDB.dll")), FileHash(QEXAM_PACKAGED_BANK));

        // Dependencies come from the libraries the files link, the modules' included.
        const Run control = Execute("dpkg-deb", {"--field", QEXAM_DEB_PATH, "Depends"});
        QCOMPARE(control.status, 0);
        for (const char* library : {"libqt6widgets6", "libqt6webenginewidgets6", "libqt6charts6", "libsqlcipher0"})
            QVERIFY2(control.out.contains(library), qPrintable(control.out));
    }

    void metadataValidates_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << "desktop-file-validate"
                                       << QStringList{"usr/share/applications/org.qexam.qexam.desktop"};
        QTest::newRow("AppStream metadata") << "appstreamcli"
                                            << QStringList{"validate", "--no-net",
                                                           "usr/share/metainfo/org.qexam.qexam.metainfo.xml"};
    }
    void metadataValidates() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + " is not installed"));
        Unpack();
        if (QTest::currentTestFailed())
            return;
        for (QString& argument : arguments)
            if (argument.startsWith("usr/"))
                argument = m_root.filePath(argument);
        const Run run = Execute(tool, arguments);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
    }

    // Started from /usr/bin as a user, offscreen: the program opens its
    // shipped bank through a copy in the user's data folder and shows its
    // main window; the shipped bank stays as installed.
    void installedProgramStarts() {
        Unpack();
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString programFolder = m_root.filePath("usr/lib/qexam");
        const QString shipped = QDir(programFolder).filePath("QuestionDB.dll");
        const QByteArray shippedHash = FileHash(shipped);
        // A user may not write an installed program's folder. Root may write
        // anything, so the program runs as nobody then.
        QVERIFY(SetMode(shipped, 0444));
        QVERIFY(SetMode(programFolder, 0555));
        const auto writableAgain = qScopeGuard([&] { SetMode(programFolder, 0755); });
        QVERIFY(SetMode(m_root.path(), 0755));
        QVERIFY(SetMode(home.path(), 0777));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QEXAM_EXIT_WHEN_SHOWN", "1");
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        environment.remove("XDG_RUNTIME_DIR");
        QString program = m_root.filePath("usr/bin/qexam");
        QStringList arguments;
        if (geteuid() == 0) {
            arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", program};
            program = "setpriv";
        }
        const Run version = Execute(program, arguments + QStringList{"--version"}, environment);
        QCOMPARE(version.out, QString("qexam " QEXAM_VERSION "\n"));

        const Run run = Execute(program, arguments, environment);
        QVERIFY2(run.status == 0, qPrintable(QString("status %1: %2").arg(run.status).arg(run.err)));
        const QString copy = home.filePath("data/qexam/QuestionDB.dll");
        QVERIFY2(QFileInfo::exists(copy), qPrintable(run.err));
        QCOMPARE(FileHash(copy), shippedHash);
        QCOMPARE(FileHash(shipped), shippedHash);
    }

    // Run on its own (see tests/CMakeLists.txt): errors fail, the rest is listed.
    void lintianFindings() {
        if (QStandardPaths::findExecutable("lintian").isEmpty())
            QSKIP("lintian is not installed");
        const Run run = Execute("lintian", {"--info", "--display-info", QEXAM_DEB_PATH});
        const QStringList lines = (run.out + run.err).split('\n', Qt::SkipEmptyParts);
        QStringList errors;
        for (const QString& line : lines) {
            if (QRegularExpression("^[EWIPX]: ").match(line).hasMatch())
                qInfo("%s", qPrintable(line));
            if (line.startsWith("E: "))
                errors << line;
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
    }

private:
    // Unpacks the package once, as dpkg would install it.
    void Unpack() {
        if (m_unpacked)
            return;
        const Run run = Execute("dpkg-deb", {"-x", QEXAM_DEB_PATH, m_root.path()});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        m_unpacked = true;
    }

    QTemporaryDir m_root;
    bool m_unpacked = false;
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
