#include "BankFixture.h"
#include "FakeMessages.h"
#include "ModalDriver.h"
#include "app/AppWindows.h"
#include "app/TForm1.h"
#include "store/Tdm.h"
#include "ui/TForm11.h"
#include "ui/TForm12.h"

#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

namespace {

// The document windows know their view only as a widget; it is a browser view.
QWebEngineView* Browser(QWidget* view) {
    auto* browser = qobject_cast<QWebEngineView*>(view);
    if (view && !browser)
        qFatal("the document view is not a browser view");
    return browser;
}
QByteArray Page(const QString& title) {
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1</h1></body></html>")
        .arg(title)
        .toUtf8();
}

std::unique_ptr<DocumentWindow> MakeForm(int form) {
    if (form == 11)
        return std::make_unique<TForm11>();
    return std::make_unique<TForm12>();
}

// Every file below root, as paths relative to it.
QStringList FilesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A bank whose ImageInfo row carries the two documents.
struct DocumentBank {
    explicit DocumentBank(const QVariantMap& imageInfo) {
        if (!imageInfo.isEmpty())
            bank.Insert("ImageInfo", imageInfo);
        module = bank.Open();
        dm = module.get();
    }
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
    if (form.View())
        early = std::make_unique<QSignalSpy>(Browser(form.View()), &QWebEngineView::loadFinished);
    ModalDriver::OnNextModal([&](QWidget* modal) {
        auto close = qScopeGuard([modal] { modal->close(); });
        QWebEngineView* view = Browser(form.View());
        if (!view || !expectPage)
            return;
        std::unique_ptr<QSignalSpy> late;
        if (!early)
            late = std::make_unique<QSignalSpy>(view, &QWebEngineView::loadFinished);
        QSignalSpy& finished = early ? *early : *late;
        if (finished.isEmpty() && !finished.wait(20000))
            return;
        loaded = finished.constFirst().constFirst().toBool();
        if (whileShown)
            whileShown();
    });
    form.exec();
    return loaded;
}
}  // namespace

class TestDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanup() {
        dm = nullptr;
        QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
    }

    void plainFileName_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << "相关法规.html" << "相关法规.html";
        QTest::newRow("parent folders") << "../x/evil.html" << "evil.html";
        QTest::newRow("absolute") << "/tmp/abs.html" << "abs.html";
        QTest::newRow("backslashes") << "sub\\doc.html" << "doc.html";
        QTest::newRow("drive") << "C:evil.html" << "evil.html";
        QTest::newRow("drive and folder") << "C:\\Windows\\evil.html" << "evil.html";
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
        QVERIFY(!regulations.findChild<QWebEngineView*>());
        QVERIFY(!help.findChild<QWebEngineView*>());
        QCOMPARE(regulations.windowTitle(), QString("相关法规"));
        QCOMPARE(help.windowTitle(), QString("软件说明"));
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
        QTemporaryDir folder;
        auto window = MakeForm(form);
        window->DocumentFolder = folder.path();

        QVERIFY(ShowAndWait(*window));
        QWebEngineView* view = Browser(window->View());
        QCOMPARE(view->objectName(), viewName);
        QCOMPARE(view->parent(), window.get());
        QCOMPARE(view->url(), QUrl::fromLocalFile(folder.filePath(fileName)));
        QCOMPARE(view->title(), title);
        QCOMPARE(Read(folder.filePath(fileName)), Page(title));
        QCOMPARE(FilesBelow(folder.path()), QStringList{fileName});
        QVERIFY(!QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name).isEmpty());
        // Placed over the whole work area of its screen.
        QCOMPARE(window->frameGeometry(), window->screen()->availableGeometry());
        QVERIFY(messages.shown.isEmpty());
    }

    // A right click on the page opens no menu: the page's own menu would offer
    // navigation and the source of the document.
    void noContextMenu() {
        DocumentBank bank({{"ExamFZ", "doc.html"}, {"FZFile", Page("右键")}});
        FakeMessages messages;
        QTemporaryDir folder;
        TForm11 window;
        window.DocumentFolder = folder.path();
        bool popup = true;
        QVERIFY(ShowAndWait(window, true, [&] {
            QWidget* page = window.View()->focusProxy() ? window.View()->focusProxy() : window.View();
            QTest::mouseClick(page, Qt::RightButton, {}, QPoint(40, 20));
            QTest::qWait(1000);  // the page answers a click asynchronously
            popup = QApplication::activePopupWidget() != nullptr;
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        }));
        QVERIFY(!popup);
    }

    // Every showing writes the file anew: a changed or missing copy is restored.
    void shownTwiceWritesTwice() {
        DocumentBank bank({{"ExamFZ", "doc.html"}, {"FZFile", Page("第一次")}});
        FakeMessages messages;
        QTemporaryDir folder;
        TForm11 window;
        window.DocumentFolder = folder.path();
        QVERIFY(ShowAndWait(window));
        QWebEngineView* view = Browser(window.View());

        QFile::remove(folder.filePath("doc.html"));
        QVERIFY(ShowAndWait(window));
        QCOMPARE(Browser(window.View()), view);  // one view for the whole run
        QCOMPARE(Read(folder.filePath("doc.html")), Page("第一次"));
        QCOMPARE(view->title(), QString("第一次"));
    }

    // Whatever the bank stores as the name, the file lands in the folder under its plain name.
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
        const QString folder = root.filePath("bin");
        QVERIFY(QDir().mkpath(folder));
        stored.replace("ROOT", root.path());
        DocumentBank bank({{"ExamFZ", stored}, {"FZFile", Page("文档")}});
        FakeMessages messages;
        TForm11 window;
        window.DocumentFolder = folder;

        QVERIFY(ShowAndWait(window));
        QCOMPARE(Browser(window.View())->url(), QUrl::fromLocalFile(QDir(folder).filePath(fileName)));
        QCOMPARE(FilesBelow(root.path()), QStringList{"bin/" + fileName});
    }

    // A program folder that refuses the file sends it to the per-user folder,
    // created on demand; when that refuses too, no page and no message.
    void unwritableFolderFallsBack_data() {
        QTest::addColumn<bool>("fallbackWritable");
        QTest::newRow("per-user folder") << true;
        QTest::newRow("nowhere to write") << false;
    }
    void unwritableFolderFallsBack() {
        QFETCH(bool, fallbackWritable);
        QTemporaryDir root;
        // A path below a plain file can never be written, not even by root.
        QFile blocker(root.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DocumentBank bank({{"ExamFZ", "doc.html"}, {"FZFile", Page("用户目录")}});
        FakeMessages messages;
        TForm11 window;
        window.DocumentFolder = root.filePath("blocker/bin");
        window.FallbackFolder = fallbackWritable ? root.filePath("user/data") : root.filePath("blocker/data");

        QCOMPARE(ShowAndWait(window, fallbackWritable), fallbackWritable);
        QVERIFY(messages.shown.isEmpty());
        if (fallbackWritable) {
            QCOMPARE(Browser(window.View())->url(), QUrl::fromLocalFile(root.filePath("user/data/doc.html")));
            QCOMPARE(Browser(window.View())->title(), QString("用户目录"));
            QCOMPARE(FilesBelow(root.path()), (QStringList{"blocker", "user/data/doc.html"}));
        } else {
            QVERIFY(Browser(window.View())->url().isEmpty());
            QCOMPARE(FilesBelow(root.path()), QStringList{"blocker"});
        }
    }

    void nothingToShow_data() {
        QTest::addColumn<QVariantMap>("imageInfo");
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
        QTemporaryDir root;
        TForm11 window;
        window.DocumentFolder = root.filePath("bin");
        QVERIFY(QDir().mkpath(window.DocumentFolder));
        window.FallbackFolder = root.filePath("user");

        ShowAndWait(window, false);
        QVERIFY(window.View());  // the window opens, empty
        QVERIFY(Browser(window.View())->url().isEmpty());
        QCOMPARE(FilesBelow(root.path()), QStringList());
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
        Windows = &windows;
        auto reset = qScopeGuard([] { Windows = nullptr; });
        QString opened;
        ModalDriver::OnNextModal([&](QWidget* modal) {
            opened = modal->objectName();
            modal->close();
        });
        mainWindow.findChild<QPushButton*>(button)->click();
        QCOMPARE(opened, window);
    }
};

int main(int argc, char* argv[]) {
    // The web view needs this before the application exists, as in the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestDocuments test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documents.moc"
