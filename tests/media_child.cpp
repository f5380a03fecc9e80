// Makes the per-run media folder with a movie in it, as the program does when
// a movie question is shown, prints the folder's path and waits until a
// signal ends it: tst_hostilebanks sends the signal and looks for leftovers.
//   media_child [web]
// With "web" the web engine is started after the folder, as the movie player
// starts it, so that its start cannot undo the program's signal handling.
#include "media/MediaFolder.h"
#include "ui/WebView.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString movie = MediaFolder::WriteNewFile(QStringLiteral("1234"), QStringLiteral(".swf"), "FWS movie");
    if (movie.isEmpty())
        return 3;
    QWidget window;
    if (app.arguments().contains(QStringLiteral("web"))) {
        WebView* view = CreateWebView(&window, WebView::Kind::Movie);
        if (!view)
            return 4;
        view->ShowPlayer(QStringLiteral("/nonexistent"));
    }
    std::printf("%s\n", qPrintable(QFileInfo(movie).absolutePath()));
    std::fflush(stdout);
    return app.exec();
}
