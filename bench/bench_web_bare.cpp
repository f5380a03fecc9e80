// The baseline of bench_web: a bare QWebEngineView in a program of its own,
// linked to the web engine as any such program would be.
//
//   bench_web_bare movie <folder> <width> <height>   the player page and movie.swf
//   bench_web_bare document <folder>                 regulations.html
//
// Prints the milliseconds from the view's making to the colour on screen.
#include "PaintWatch.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// The same page with the same player files, from the folder they lie in; the
// page is told to load the movie once it is there.
int Movie(const QString& folder, QSize size) {
    const QString page = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ruffle/MoviePage.html"));
    const QString movie = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("movie.swf"))).toString(QUrl::FullyEncoded);
    QWidget window;
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    QWebEngineView* view = nullptr;
    PaintWatch watch([&] { return static_cast<QWidget*>(view); }, BenchClock::kMovieColour);
    BenchClock::Start();
    view = new QWebEngineView(&window);
    view->setGeometry(QRect(QPoint(0, 0), size));
    QObject::connect(view, &QWebEngineView::loadFinished, view, [view, movie](bool) {
        BenchClock::Mark("page loaded");
        view->page()->runJavaScript(QStringLiteral("qexamLoad(1, '%1', '', '#204060')").arg(movie));
    });
    view->load(QUrl::fromLocalFile(page));
    view->show();
    BenchClock::Mark("view made");
    return watch.Wait();
}

int Document(const QString& folder) {
    QWidget window;
    QWebEngineView* view = nullptr;
    PaintWatch watch([&] { return static_cast<QWidget*>(view); }, BenchClock::kPageColour, PaintWatch::Area::Spot);
    BenchClock::Start();
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new QWebEngineView(&window);
    layout->addWidget(view);
    view->load(QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("regulations.html"))));
    window.show();
    BenchClock::Mark("window shown");
    return watch.Wait();
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the program starts.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 5 && arguments[1] == QLatin1String("movie"))
        return Movie(arguments[2], QSize(arguments[3].toInt(), arguments[4].toInt()));
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("document"))
        return Document(arguments[2]);
    return 4;
}
