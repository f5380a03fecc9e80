// Makes the per-run media folder with a movie in it, as the program does when
// a movie question is shown, prints the folder's path and waits until a
// signal ends it: tst_hostilebanks sends the signal and looks for leftovers.
#include "ui/MediaFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString movie = MediaFolder::WriteNewFile(QStringLiteral("1234"), QStringLiteral(".swf"), "FWS movie");
    if (movie.isEmpty())
        return 3;
    std::printf("%s\n", qPrintable(QFileInfo(movie).absolutePath()));
    std::fflush(stdout);
    return app.exec();
}
