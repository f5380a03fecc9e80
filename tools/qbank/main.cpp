#include "QbankCommand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    // An application object lets QImage find its JPEG plugin.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return QbankCommand::Run(app.arguments().mid(1), out, err);
}
