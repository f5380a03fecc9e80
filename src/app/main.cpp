#include "app/Application.h"
#include "ui/MediaFolder.h"
#include "ui/Skin.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char* argv[]) {
    // Chromium will not start its sandbox as root, and the web views would stay blank.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web views of documents and movies need a shared GL context set up before the app.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Skin::Apply(app);
    // Movies and documents of runs that were killed or crashed.
    MediaFolder::RemoveStale();
    return RunApplication(app);
}
