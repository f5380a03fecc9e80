/*
 * Exercises the two document windows, TForm11 and TForm12, which take an HTML document and its
 * name from the bank's ImageInfo row, write it into the media folder and show it in a web view.
 * Each test builds a DocumentBank, which fills the fixture and points the global dm at the opened
 * module, then shows a window through ShowAndWait. ShowAndWait answers the modal exec via
 * ModalDriver, waits for the page to finish loading and runs checks while the window is still
 * open. FakeMessages records what the windows would tell the user. cleanup clears dm and fails if
 * any top-level window is still visible, so every test must close what it opens.
 */
#include "BankFixture.h"
#include "FakeMessages.h"
#include "ModalDriver.h"
#include "TestMedia.h"
#include "app/AppWindows.h"
#include "ui/main/TForm1.h"
#include "store/Tdm.h"
#include "media/MediaFolder.h"
#include "ui/TForm11.h"
#include "ui/TForm12.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include <sys/mount.h>

namespace {

// The document windows know their view only as a widget; it is a browser view.
QWebEngineView* Browser(QWidget* view) {
    // A null view passes through as null, so callers can ask before the first showing; only a
    // non-null widget of another type stops the run.
    auto* browser = qobject_cast<QWebEngineView*>(view);
    if (view && !browser)
        qFatal("the document view is not a browser view");
    return browser;
}
QByteArray Page(const QString& title) {
    // QString::arg fills every %1, so the title appears both as the page title and as its heading,
    // and view->title() can be compared with the argument.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1</h1></body></html>")
        .arg(title)
        .toUtf8();
}

std::unique_ptr<DocumentWindow> MakeForm(int form) {
    // Any number other than 11 yields the help window, so the data rows only ever pass 11 or 12.
    if (form == 11)
        return std::make_unique<TForm11>();
    return std::make_unique<TForm12>();
}

// Every file below root, as paths relative to it.
QStringList FilesBelow(const QString& root) {
    QStringList files;
    // Hidden and system files are included so that a stray dot file or partly written file is not
    // missed by the emptiness checks.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // Sorted so two listings compare equal regardless of the order the iterator visits the
    // directory.
    files.sort();
    return files;
}

// What the pages below must not get at: no page of ours says this.
const QByteArray kSecret = "机密内容-4711";

bool WriteTo(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as failure, not only a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Read(const QString& path) {
    QFile file(path);
    // An unreadable or missing file reads as empty, so comparing it with a page fails instead of
    // erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A bank whose ImageInfo row carries the two documents.
struct DocumentBank {
    explicit DocumentBank(const QVariantMap& imageInfo) {
        // An empty map inserts no row at all, which is how the "no row" case of nothingToShow is
        // built.
        if (!imageInfo.isEmpty())
            bank.Insert("ImageInfo", imageInfo);
        module = bank.Open();
        // The windows reach the bank through the global dm, so it must be set before any window is
        // constructed and shown.
        dm = module.get();
    }
    // Cleared before the members go; module is destroyed before bank, in reverse order of
    // declaration, so the module closes before the fixture it came from.
    ~DocumentBank() { dm = nullptr; }

    BankFixture bank;
    std::unique_ptr<Tdm> module;
};

// Shows the window as the program does (modally), waits for the page the
// showing navigates to, runs whileShown on it and closes it. False when no
// page finished loading.
bool ShowAndWait(DocumentWindow& form, bool expectPage = true, std::function<void()> whileShown = {}) {
    bool loaded = false;
    // A view shown before may finish its next load before the modal helper
    // runs, so its spy is set up first; a new view cannot finish that fast.
    std::unique_ptr<QSignalSpy> early;
    // Only a window already shown once has a view here; the first showing creates it during exec.
    if (form.View())
        early = std::make_unique<QSignalSpy>(Browser(form.View()), &QWebEngineView::loadFinished);
    // The callback runs once the window is modal, inside exec, and must close it or exec never
    // returns.
    ModalDriver::OnNextModal([&](QWidget* modal) {
        // The guard closes the window on every return path, including the early ones below.
        auto close = qScopeGuard([modal] { modal->close(); });
        QWebEngineView* view = Browser(form.View());
        // With no view, or when no page is expected, the window is closed at once and loaded stays
        // false.
        if (!view || !expectPage)
            return;
        std::unique_ptr<QSignalSpy> late;
        if (!early)
            late = std::make_unique<QSignalSpy>(view, &QWebEngineView::loadFinished);
        QSignalSpy& finished = early ? *early : *late;
        // A signal caught already counts; otherwise wait up to 20 seconds, and on timeout close
        // with loaded false.
        if (finished.isEmpty() && !finished.wait(20000))
            return;
        // The first argument of the first loadFinished emission is the ok flag, so a load that
        // ended in error also yields false.
        loaded = finished.constFirst().constFirst().toBool();
        if (whileShown)
            whileShown();
    });
    // Blocks until the callback above closes the window; loaded is only set from inside it.
    form.exec();
    return loaded;
}
}  // namespace

class TestDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanup() {
        // Done here too, so a test that fails midway leaves no dangling pointer to a destroyed
        // module.
        dm = nullptr;
        // Every window a test shows must be closed by its end; the failure message names the ones
        // still visible.
        QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
    }

    void plainFileName_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        // Expected results show the rule: only the last segment after a slash, backslash or drive
        // colon is kept, leading dots and control characters are dropped, and a name left blank
        // becomes empty.
        QTest::newRow("plain") << "相关法规.html" << "相关法规.html";
        QTest::newRow("parent folders") << "../x/evil.html" << "evil.html";
        QTest::newRow("absolute") << "/tmp/abs.html" << "abs.html";
        QTest::newRow("backslashes") << "sub\\doc.html" << "doc.html";
        QTest::newRow("drive") << "C:evil.html" << "evil.html";
        QTest::newRow("drive and folder") << "C:\\Windows\\evil.html" << "evil.html";
        // ".profile" loses its leading dot, giving "profile", so no hidden file can be written.
        QTest::newRow("hidden") << ".profile" << "profile";
        QTest::newRow("dots only") << ".." << "";
        QTest::newRow("trailing separator") << "docs/" << "";
        QTest::newRow("control characters") << "a\nb\tc.html" << "abc.html";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("empty") << "" << "";
    }
    void plainFileName() {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(DocumentWindow::PlainFileName(stored), plain);
    }

    // The web engine is only started by the first showing.
    void noViewBeforeFirstShowing() {
        TForm11 regulations;
        TForm12 help;
        // Looking for any child web view proves the view is created lazily by exec, not by the
        // constructor.
        QVERIFY(!regulations.findChild<QWebEngineView*>());
        QVERIFY(!help.findChild<QWebEngineView*>());
        QCOMPARE(regulations.windowTitle(), QString("相关法规"));
        QCOMPARE(help.windowTitle(), QString("软件说明"));
        // The window's menu starts with no actions.
        QVERIFY(regulations.PopupMenu1->actions().isEmpty());
    }

    void writtenAndShown_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("viewName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::newRow("regulations") << 11 << "相关法则" << "相关法规.html" << "法规正文";
        QTest::newRow("software description") << 12 << "软件说明" << "软件说明.html" << "说明正文";
    }
    void writtenAndShown() {
        QFETCH(int, form);
        QFETCH(QString, viewName);
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        // Each field carries a different value, so a crossed field shows as a wrong file.
        DocumentBank bank({{"ExamFZ", "相关法规.html"}, {"FZFile", Page("法规正文")},
                           {"SoftHelp", "软件说明.html"}, {"HelpFile", Page("说明正文")}});
        FakeMessages messages;
        auto window = MakeForm(form);

        // Needs a finished load; the checks below then read the view this first showing created.
        QVERIFY(ShowAndWait(*window));
        QWebEngineView* view = Browser(window->View());
        QCOMPARE(view->objectName(), viewName);
        QCOMPARE(view->parent(), window.get());
        // Into the private media folder, under its plain name; never beside the program.
        const QString written = QDir(MediaFolder::Path()).filePath(fileName);
        // The full path the window reports must equal the media folder joined with the plain name
        // from the data row.
        QCOMPARE(window->DocumentFile(), written);
        QCOMPARE(view->url(), QUrl::fromLocalFile(written));
        QCOMPARE(view->title(), title);
        QCOMPARE(Read(written), Page(title));
        // A file of the same name next to the executable would mean the document was written
        // beside the program.
        QVERIFY(!QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath(fileName)));
        // The view must carry a non-empty accessible name for screen readers.
        QVERIFY(!QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name).isEmpty());
        // Placed over the whole work area of its screen.
        QCOMPARE(window->frameGeometry(), window->screen()->availableGeometry());
        // A normal showing raises no message at all.
        QVERIFY(messages.shown.isEmpty());
    }

    // A right click on the page opens no menu: the page's own menu would offer
    // navigation and the source of the document.
    void noContextMenu() {
        // The page tells, in its title, that the click has reached it.
        const QByteArray page = "<!DOCTYPE html><html><head><title>右键</title></head><body style=\"height:100vh\">"
                                "<script>document.addEventListener('contextmenu', () => {"
                                "document.title = '已右键'; });</script></body></html>";
        DocumentBank bank({{"ExamFZ", "doc.html"}, {"FZFile", page}});
        FakeMessages messages;
        TForm11 window;
        bool popup = true;
        bool reached = false;
        QVERIFY(ShowAndWait(window, true, [&] {
            // Mouse input for a web view goes to its focus proxy when it has one, so the click is
            // sent there.
            QWidget* page = window.View()->focusProxy() ? window.View()->focusProxy() : window.View();
            QTest::mouseClick(page, Qt::RightButton, {}, QPoint(40, 20));
            // The page changes its title from its contextmenu handler, which proves the click
            // reached the page rather than being swallowed before it.
            reached = QTest::qWaitFor([&] { return Browser(window.View())->title() == "已右键"; }, 10000);
            // Lets a menu that the click may have triggered appear before the popup check.
            QCoreApplication::processEvents();
            // Any active popup counts as a menu; it is closed so cleanup finds no visible window.
            popup = QApplication::activePopupWidget() != nullptr;
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        }));
        QVERIFY(reached);
        QVERIFY(!popup);
    }

    // Every showing writes the file anew: a changed or missing copy is restored.
    void shownTwiceWritesTwice() {
        DocumentBank bank({{"ExamFZ", "doc.html"}, {"FZFile", Page("第一次")}});
        FakeMessages messages;
        TForm11 window;
        QVERIFY(ShowAndWait(window));
        QWebEngineView* view = Browser(window.View());
        const QString path = window.DocumentFile();
        QCOMPARE(QFileInfo(path).fileName(), QString("doc.html"));

        // Deleting the copy between showings shows that the second showing writes it again rather
        // than reusing the first file.
        QFile::remove(path);
        QVERIFY(ShowAndWait(window));
        QCOMPARE(Browser(window.View()), view);  // one view for the whole run
        QCOMPARE(window.DocumentFile(), path);
        QCOMPARE(Read(path), Page("第一次"));
        QCOMPARE(view->title(), QString("第一次"));
    }

    // Whatever the bank stores as the name, the file lands in the media
    // folder under its plain name, and nowhere else.
    void namesStayInFolder_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent folders") << "../x/evil.html" << "evil.html";
        QTest::newRow("up into root") << "../evil.html" << "evil.html";
        QTest::newRow("absolute into root") << "ROOT/abs.html" << "abs.html";
        QTest::newRow("backslashes") << "sub\\doc.html" << "doc.html";
    }
    void namesStayInFolder() {
        QFETCH(QString, stored);
        QFETCH(QString, fileName);
        QTemporaryDir root;
        // Turns the placeholder into an absolute path inside a fresh temporary directory, e.g.
        // "/tmp/xyz/abs.html", which must still land in the media folder as "abs.html".
        stored.replace("ROOT", root.path());
        DocumentBank bank({{"ExamFZ", stored}, {"FZFile", Page("文档")}});
        FakeMessages messages;
        TForm11 window;

        QVERIFY(ShowAndWait(window));
        const QString written = QDir(MediaFolder::Path()).filePath(fileName);
        QCOMPARE(Browser(window.View())->url(), QUrl::fromLocalFile(written));
        QCOMPARE(Read(written), Page("文档"));
        // Nothing may appear anywhere under the temporary root, even where the stored name
        // pointed.
        QCOMPARE(FilesBelow(root.path()), QStringList());
    }

    // A document cut short by a full disk is never shown as if it were the
    // whole page: the window says what went wrong, and leaves no part file.
    void fullDiskWarns() {
        QTemporaryDir root;
        const QString disk = root.filePath("disk");
        QVERIFY(QDir().mkpath(disk));
        // Mounting needs privileges, so without them the test is skipped rather than failed.
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN)");
        // Runs on every exit: the media folder is reset first, then the small disk is unmounted.
        auto unmount = qScopeGuard([&] {
            MediaFolder::StartOver({});
            ::umount(QFile::encodeName(disk).constData());
        });
        // Redirects the media folder onto the 64 KiB tmpfs for the rest of the test.
        MediaFolder::StartOver(disk);
        // Larger than the whole disk, so the write cannot end well.
        QByteArray content = Page("很长的法规");
        // Adds 256 KiB, four times the size of the disk, so the write must come up short.
        content.append(QByteArray(256 * 1024, 'x'));
        DocumentBank bank({{"ExamFZ", "fz.html"}, {"FZFile", content}});
        FakeMessages messages;
        TForm11 window;

        // No page is expected, and since none loads the helper returns false.
        QVERIFY(!ShowAndWait(window, false));
        QVERIFY(window.View());
        QVERIFY(Browser(window.View())->url().isEmpty());
        QVERIFY(window.DocumentFile().isEmpty());
        // Exactly one message is logged, and it is the warning about the regulations failing to
        // load, with its reason after the colon.
        QCOMPARE(messages.Log().size(), 1);
        QVERIFY2(messages.Log().first().startsWith("W:加载相关法规失败，原因："), qPrintable(messages.Log().join('\n')));
        // The partly written file must have been removed, leaving the media folder empty.
        QCOMPARE(FilesBelow(MediaFolder::Path()), QStringList());
    }

    // A document from the bank reads no other local file: not by script, not
    // in a frame, not as a picture, not even one in its own folder.
    void documentReadsNoOtherFile() {
        QTemporaryDir elsewhere;
        const QString secret = elsewhere.filePath("secret.txt");
        QVERIFY(WriteTo(secret, kSecret));
        // A picture in the media folder itself, beside the document, to show that sharing a folder
        // grants no access either.
        const QString picture = MediaFolder::WriteNewFile("beside", ".png", TestMedia::Png(Qt::red));
        QVERIFY(!picture.isEmpty());
        auto removePicture = qScopeGuard([&] { QFile::remove(picture); });
        // FullyEncoded percent-encodes the path so it can sit inside the page's HTML and script
        // strings.
        const QString secretUrl = QUrl::fromLocalFile(secret).toString(QUrl::FullyEncoded);
        const QString pictureUrl = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
        // The page tries four reads, fetch, XMLHttpRequest, an iframe and an image, turns each
        // error into "refused" and reports all results as JSON in its title after the load event.
        const QByteArray page = QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>探测</title></head>\n"
            "<body><iframe id=\"frame\" src=\"%1\"></iframe><img id=\"picture\" src=\"%2\">\n"
            "<script>\n"
            "const secret = \"%1\";\n"
            "async function attempt(read) {\n"
            "  try { return String(await read()); } catch (error) { return \"refused\"; }\n"
            "}\n"
            "function xhr(url) {\n"
            "  return new Promise((resolve, reject) => {\n"
            "    const request = new XMLHttpRequest();\n"
            "    request.open(\"GET\", url);\n"
            "    request.onload = () => resolve(request.responseText);\n"
            "    request.onerror = () => reject(new Error(\"failed\"));\n"
            "    request.send();\n"
            "  });\n"
            "}\n"
            "window.addEventListener(\"load\", async () => {\n"
            "  const results = {\n"
            "    fetch: await attempt(() => fetch(secret).then((response) => response.text())),\n"
            "    xhr: await attempt(() => xhr(secret)),\n"
            "    frame: await attempt(() => document.getElementById(\"frame\").contentDocument.body.innerText),\n"
            "    picture: document.getElementById(\"picture\").naturalWidth > 0 ? \"shown\" : \"refused\",\n"
            "  };\n"
            "  document.title = \"结果:\" + JSON.stringify(results);\n"
            "});\n"
            "</script></body></html>")
                                     .arg(secretUrl, pictureUrl)
                                     .toUtf8();
        DocumentBank bank({{"ExamFZ", "probe.html"}, {"FZFile", page}});
        FakeMessages messages;
        TForm11 window;
        QString title;
        QVERIFY(ShowAndWait(window, true, [&] {
            if (QTest::qWaitFor([&] { return Browser(window.View())->title().startsWith("结果:"); }, 15000))
                title = Browser(window.View())->title();
        }));
        // mid(3) strips the three characters of the "结果:" prefix, leaving only the JSON text.
        const QJsonObject results = QJsonDocument::fromJson(title.mid(3).toUtf8()).object();
        // QJsonObject keeps keys sorted, so all four probes must have reported, in alphabetical
        // order.
        QCOMPARE(results.keys(), (QStringList{"fetch", "frame", "picture", "xhr"}));
        QStringList read;
        for (const QString& key : results.keys()) {
            const QString result = results.value(key).toString();
            // A probe fails the test if its text contains the marker or the picture got a width,
            // e.g. "picture: shown".
            if (result.contains(QString::fromUtf8(kSecret)) || result == "shown")
                read << key + ": " + result;
        }
        QVERIFY2(read.isEmpty(), qPrintable(read.join('\n')));
    }

    // Nor can it take the window elsewhere to show a local file in its place.
    void documentCannotLeave() {
        QTemporaryDir elsewhere;
        const QString secret = elsewhere.filePath("secret.txt");
        QVERIFY(WriteTo(secret, kSecret));
        const QUrl secretUrl = QUrl::fromLocalFile(secret);
        const QByteArray page = QStringLiteral("<!DOCTYPE html><html><head><title>离开</title></head><body><script>"
                                               "function leave() { location.href = '%1'; }</script></body></html>")
                                    .arg(secretUrl.toString(QUrl::FullyEncoded))
                                    .toUtf8();
        DocumentBank bank({{"ExamFZ", "leave.html"}, {"FZFile", page}});
        FakeMessages messages;
        TForm11 window;
        QList<QWebEngineLoadingInfo> loads;
        QUrl shown;
        QVERIFY(ShowAndWait(window, true, [&] {
            QWebEnginePage* view = Browser(window.View())->page();
            // The spy and the connection are made before the script runs so no signal from the
            // navigation attempt is missed.
            QSignalSpy finished(view, &QWebEnginePage::loadFinished);
            // Records every navigation the page starts, so the attempt to reach the local file is
            // seen even though it is refused.
            connect(view, &QWebEnginePage::loadingChanged, view,
                    [&](const QWebEngineLoadingInfo& info) { loads << info; });
            // Calls the page's own function, which sets location.href to the local file.
            view->runJavaScript("leave()");
            if (finished.wait(10000))
                shown = view->url();
        }));
        // After the attempt the view still shows the document file itself.
        QCOMPARE(shown, QUrl::fromLocalFile(window.DocumentFile()));
        QVERIFY(!loads.isEmpty());
        // The last navigation must have aimed at the local file and must not have succeeded.
        QCOMPARE(loads.last().url(), secretUrl);
        QVERIFY(loads.last().status() != QWebEngineLoadingInfo::LoadSucceededStatus);
    }

    void nothingToShow_data() {
        QTest::addColumn<QVariantMap>("imageInfo");
        // Each row leaves nothing to write: no row, null content, an empty or null name, or a name
        // that reduces to nothing.
        QTest::newRow("no row") << QVariantMap{};
        QTest::newRow("null content") << QVariantMap{{"ExamFZ", "doc.html"}, {"FZFile", QVariant()}};
        QTest::newRow("empty name") << QVariantMap{{"ExamFZ", ""}, {"FZFile", Page("无名")}};
        QTest::newRow("null name") << QVariantMap{{"ExamFZ", QVariant()}, {"FZFile", Page("无名")}};
        QTest::newRow("name of dots") << QVariantMap{{"ExamFZ", "../.."}, {"FZFile", Page("无名")}};
    }
    void nothingToShow() {
        QFETCH(QVariantMap, imageInfo);
        DocumentBank bank(imageInfo);
        FakeMessages messages;
        TForm11 window;
        const QStringList before = FilesBelow(MediaFolder::Path());

        // Its result is ignored since no page should load; the checks below look at what the
        // window did instead.
        ShowAndWait(window, false);
        QVERIFY(window.View());  // the window opens, empty
        QVERIFY(Browser(window.View())->url().isEmpty());
        QVERIFY(window.DocumentFile().isEmpty());
        // The media folder must look as it did before, so nothing was written for an empty or
        // unusable row.
        QCOMPARE(FilesBelow(MediaFolder::Path()), before);
        QVERIFY(messages.shown.isEmpty());
    }

    // The main window's buttons open the two windows modally.
    void mainWindowButtonsOpenDocuments_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("regulations") << "相关法规" << "TForm11";
        QTest::newRow("software description") << "软件说明" << "TForm12";
    }
    void mainWindowButtonsOpenDocuments() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        DocumentBank bank({});
        FakeMessages messages;
        TForm1 mainWindow;
        AppWindows windows(&mainWindow);
        // The buttons reach the windows through the global Windows, which is set here and cleared
        // by the guard on every exit.
        Windows = &windows;
        auto reset = qScopeGuard([] { Windows = nullptr; });
        QString opened;
        // Records the object name of the modal window the click opens and closes it so click()
        // returns.
        ModalDriver::OnNextModal([&](QWidget* modal) {
            opened = modal->objectName();
            modal->close();
        });
        // The button is found by its object name, which is its caption in the data rows.
        mainWindow.findChild<QPushButton*>(button)->click();
        QCOMPARE(opened, window);
    }
};

int main(int argc, char* argv[]) {
    // The web view needs this before the application exists, as in the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Created after the attribute above, and only one application exists for the whole run.
    QApplication app(argc, argv);
    TestDocuments test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documents.moc"
