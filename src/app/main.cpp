#include "app/Application.h"
#include "ui/Skin.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The web views of documents and movies need a shared GL context set up before the app.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Skin::Apply(app);
    return RunApplication(app);
}
