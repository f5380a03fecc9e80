// Times the first movie and the first document of a session against a bare
// QWebEngineView doing the same (bench_web_bare), each side in a fresh process,
// the two taking turns, and prints medians and ratios. It never passes or
// fails on time. Like the program, this executable does not link the web
// engine: our side pays for loading it, as a user does.
//
//   bench_web [runs]                  the table
//   bench_web --make <folder>         the bank, movie and page it measures with, to
//                                     run one side alone:
//   bench_web --child <case> <folder> one of our runs (movie, document,
//                                     document-cold, preload), figures on stdout
//
// QEXAM_BENCH_TRACE=1 prints each run's phases.
#include "PaintWatch.h"
#include "ResidentMemory.h"
#include "TestMedia.h"
#include "lists/PracticeLoaders.h"
#include "ui/practice/TForm2.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/SqlDatabase.h"
#include "store/Tdm.h"
#include "ui/MoviePlayer.h"
#include "ui/QuestionView.h"
#include "ui/Skin.h"
#include "ui/TForm11.h"
#include "ui/TForm13.h"
#include "ui/WebView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDefaultRuns = 7;

const QString kMovieFile = QStringLiteral("movie.swf");
const QString kDocumentFile = QStringLiteral("regulations.html");

QByteArray Document() {
    QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>相关法规</title>"
                      "<style>html,body{margin:0;height:100%;background:#2a7f3b;color:#fff;"
                      "font:16px sans-serif}</style></head><body>";
    for (int i = 1; i <= 200; ++i)
        page += "<p>第" + QByteArray::number(i) + "条 生产经营单位应当建立健全安全生产责任制，组织制定本单位安全生产规章制度和操作规程。</p>";
    return page + "</body></html>";
}

// A bank of two questions, the second with the movie, and the regulations;
// the same movie and page also lie in the folder for the bare views.
void MakeFolder(const QString& folder) {
    const QByteArray movie = TestMedia::Movie();
    const QByteArray document = Document();
    SqlDatabase db;
    db.Open(QDir(folder).filePath(QStringLiteral("QuestionDB.dll")), BankKey(), SqlDatabase::Mode::Create);
    BankSchema::Create(db, true);
    db.Exec(QStringLiteral(
        "insert into BankTestlib (TitleID, Titles, TitleItems, QuestionTypes, TitleValue, TitleAnswer, FilesExt, "
        "TopicTypes, ExamName, Sections, ErrorNum, ErrorTitle) values "
        "('T1', '第一题', '甲|乙|丙|丁', '单选', '1', 'A', '', '章节练习', '练习1', '第1章', 0, 'N'), "
        "('T2', '看动画回答', '甲|乙|丙|丁', '单选', '1', 'B', '.swf', '章节练习', '练习1', '第1章', 0, 'N')"));
    SqlStatement media = db.Prepare(QStringLiteral("insert into BankTestPic (TitleID, TitlePic) values ('T2', ?)"));
    media.Bind({movie});
    media.Step();
    SqlStatement images =
        db.Prepare(QStringLiteral("insert into ImageInfo (ExamFZ, FZFile, SoftHelp, HelpFile) values (?, ?, ?, ?)"));
    images.Bind({kDocumentFile, document, QStringLiteral("help.html"), document});
    images.Step();
    for (const auto& [name, bytes] : {std::pair{kMovieFile, movie}, std::pair{kDocumentFile, document}}) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}

// ---------------------------------------------------------------- in the child

// Marks the moment a web view appears under root; its class is only known
// by name here.
void TraceViews(QWidget* root) {
    if (!BenchClock::Tracing())
        return;
    auto* poll = new QTimer(root);
    poll->start(1);
    QObject::connect(poll, &QTimer::timeout, root, [root] {
        for (QWidget* view : root->findChildren<QWidget*>()) {
            if (qstrcmp(view->metaObject()->superClass()->className(), "QWebEngineView") != 0 ||
                view->property("traced").toBool())
                continue;
            view->setProperty("traced", true);
            BenchClock::Mark("web view made");
        }
    });
}

// As the main window does a second after start-up.
bool PreloadLibraries() {
    PreloadWebModule();
    return QTest::qWaitFor([] { return IsWebModuleLoaded(); }, PaintWatch::kGiveUpMs);
}

// The bank the windows read, through the global they use, for one run.
struct OpenBank {
    explicit OpenBank(const QString& folder) {
        module.BankDirectory = folder;
        module.Connect();
        dm = &module;
    }
    ~OpenBank() { dm = nullptr; }
    Tdm module;
};

// The practice window on a question without media; then "下一题" shows the
// movie question, as a user moves on to it.
int OurMovie(const QString& folder) {
    if (!PreloadLibraries())
        return 2;
    OpenBank bank(folder);
    TForm13 viewer;
    TForm2 window;
    window.SetViewer(&viewer);
    LoadCategoryQuestions(bank.module, window.Questions(), BuildCategorySql(QString(), CategoryType::None));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    TraceViews(&window);
    PaintWatch watch([&] { return static_cast<QWidget*>(window.View->PlaySWF); }, BenchClock::kMovieColour);
    QObject::connect(window.View->PlaySWF, &MoviePlayer::movieLoaded, &window,
                     [](bool ok) { BenchClock::Mark(ok ? "movie ready" : "movie failed"); });
    BenchClock::Start();
    window.下一题Click();
    BenchClock::Mark("question shown");
    const int status = watch.Wait();
    // The bare view is given the size of our player.
    if (status == 0 && qEnvironmentVariableIsSet("QEXAM_BENCH_SIZE"))
        std::fprintf(stderr, "size %d %d\n", window.View->PlaySWF->width(), window.View->PlaySWF->height());
    return status;
}

int OurDocument(const QString& folder, bool preloaded) {
    if (preloaded && !PreloadLibraries())
        return 2;
    OpenBank bank(folder);
    TForm11 window;
    PaintWatch watch([&] { return window.相关法则(); }, BenchClock::kPageColour, PaintWatch::Area::Spot);
    TraceViews(&window);
    BenchClock::Start();
    window.show();
    BenchClock::Mark("window shown");
    return watch.Wait();
}

// Processes whose parent is this one: the web engine's, once it runs.
int ChildProcesses() {
    int count = 0;
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces, the last ')' ends it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self)
            ++count;
    }
    return count;
}

// What the main window's background load of the web module costs a user who
// never opens a document or a movie: "<ms> <resident kB before> <after> <processes>".
int Preload() {
    QWidget window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    const qint64 before = ResidentKb();
    BenchClock::Start();
    PreloadWebModule();
    if (!QTest::qWaitFor([] { return IsWebModuleLoaded(); }, PaintWatch::kGiveUpMs))
        return 2;
    const double ms = BenchClock::Ms();
    QTest::qWait(500);  // anything the load set going would have started by now
    std::printf("%.2f %lld %lld %d\n", ms, before, ResidentKb(), ChildProcesses());
    return 0;
}

int RunChild(int argc, char* argv[]) {
    // As the program starts.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Skin::Apply(app);
    const QString what = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    if (what == QLatin1String("movie"))
        return OurMovie(folder);
    if (what == QLatin1String("document") || what == QLatin1String("document-cold"))
        return OurDocument(folder, what == QLatin1String("document"));
    if (what == QLatin1String("preload"))
        return Preload();
    return 4;
}

// ---------------------------------------------------------------- the table

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct ChildResult {
    double ms = -1;
    QString output;
    QString errors;
};

// Our side is this program run again; the bare side is bench_web_bare.
ChildResult Run(bool ours, const QStringList& arguments, bool wantSize = false, const QByteArray& engineFlags = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!engineFlags.isEmpty())
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                           (environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")) + QLatin1Char(' ') +
                            QString::fromLatin1(engineFlags))
                               .trimmed());
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (wantSize)
        environment.insert(QStringLiteral("QEXAM_BENCH_SIZE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    if (ours)
        process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
    else
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_web_bare")), arguments);
    ChildResult result;
    if (!process.waitForFinished(PaintWatch::kGiveUpMs + 10000)) {
        process.kill();
        process.waitForFinished();
        result.errors = QStringLiteral("did not end");
        return result;
    }
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        result.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    result.ms = result.output.isEmpty() ? -1 : result.output.split(QLatin1Char(' ')).front().toDouble();
    return result;
}

void PrintRow(const char* operation, double ours, double baseline) {
    std::printf("%-52s %10.1f %10.1f %7.2fx\n", operation, ours, baseline, ours / baseline);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc >= 4 && QByteArray(argv[1]) == "--child")
        return RunChild(argc, argv);

    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--make") {
        MakeFolder(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    const int runs = app.arguments().size() > 1 ? std::max(1, app.arguments().at(1).toInt()) : kDefaultRuns;
    QTemporaryDir folder;
    MakeFolder(folder.path());

    // The first run of each warms the file cache and tells the player's size.
    const QString movie = QStringLiteral("movie"), document = QStringLiteral("document");
    const ChildResult sizing = Run(true, {movie, folder.path()}, true);
    QStringList size{QStringLiteral("425"), QStringLiteral("400")};
    for (const QString& line : sizing.errors.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("size ")))
            size = line.mid(5).split(QLatin1Char(' '));
    Run(false, QStringList{movie, folder.path()} + size);
    Run(true, {document, folder.path()});
    Run(false, {document, folder.path()});

    struct Case {
        const char* operation;
        QStringList ours;
        QStringList bare;
        QByteArray bareFlags;  // added to the bare view's engine command line
        std::vector<double> oursMs = {}, bareMs = {};
    };
    std::vector<Case> cases{
        {"first movie: question shown -> first frame painted", {movie, folder.path()},
         QStringList{movie, folder.path()} + size, {}},
        {"first document: 相关法规 clicked -> page painted", {document, folder.path()}, {document, folder.path()}, {}},
        // The same movie row against a bare view that is given our engine
        // flag: what is left of our own overhead.
        {"  first movie, bare view with the program's flag", {movie, folder.path()},
         QStringList{movie, folder.path()} + size, kWebEngineFlags},
        // Clicked before the main window's background load of the libraries.
        {"  first document, the libraries not yet loaded", {QStringLiteral("document-cold"), folder.path()},
         {document, folder.path()}, {}},
    };
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        for (Case& c : cases) {
            // Who goes first changes every run.
            for (int side = 0; side < 2; ++side) {
                const bool ours = (side + run) % 2 == 0;
                const ChildResult result = Run(ours, ours ? c.ours : c.bare, false, ours ? QByteArray() : c.bareFlags);
                if (result.ms < 0) {
                    ++failures;
                    std::fprintf(stderr, "%s run failed:\n%s\n", ours ? "our" : "bare", qPrintable(result.errors));
                    continue;
                }
                if (BenchClock::Tracing())
                    std::fprintf(stderr, "%s %s: %.1f ms\n%s", ours ? "ours" : "bare", c.operation, result.ms,
                                 qPrintable(result.errors));
                (ours ? c.oursMs : c.bareMs).push_back(result.ms);
            }
        }
    }
    std::printf("%-52s %10s %10s %8s\n", "operation (fresh process each)", "ours ms", "bare ms", "ratio");
    for (const Case& c : cases)
        if (!c.oursMs.empty() && !c.bareMs.empty())
            PrintRow(c.operation, Median(c.oursMs), Median(c.bareMs));

    // What the background load costs a user who never opens a page.
    std::vector<double> loadMs, addedKb;
    int processes = 0;
    for (int run = 0; run < runs; ++run) {
        const ChildResult result = Run(true, {QStringLiteral("preload"), folder.path()});
        const QStringList fields = result.output.split(QLatin1Char(' '));
        if (result.ms < 0 || fields.size() != 4) {
            ++failures;
            continue;
        }
        loadMs.push_back(result.ms);
        addedKb.push_back(fields[2].toDouble() - fields[1].toDouble());
        processes = std::max(processes, fields[3].toInt());
    }
    if (!loadMs.empty())
        std::printf("\nweb libraries loaded in the background after start-up (no page): %.0f ms on their own thread, "
                    "resident memory +%.1f MB, web engine processes %d\n",
                    Median(loadMs), Median(addedKb) / 1024, processes);

    std::printf("\nbaselines: a bare QWebEngineView in a program of its own loads the same player page and movie, "
                "or the same HTML file; our side runs after the main window's background load of the web libraries "
                "(but the row that says otherwise); medians of %d runs each, the two sides taking turns%s\n",
                runs, failures ? " (some runs failed)" : "");
    return 0;
}
