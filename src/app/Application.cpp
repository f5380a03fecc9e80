#include "Application.h"

#include "AppWindows.h"
#include "TForm1.h"
#include "store/Tdm.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {
// Ends the program once the window has painted for the first time, so the
// start-up benchmark can time a whole process up to the first picture a user
// sees. Off unless QEXAM_EXIT_WHEN_SHOWN is set.
class ExitOnFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};
}  // namespace

int RunApplication(QApplication& app, const QString& bankDirectory) {
    Tdm module;
    if (!bankDirectory.isEmpty())
        module.BankDirectory = bankDirectory;
    // The key is derived while the windows are built; the main window's first
    // showing connects and reports any failure as before.
    module.BeginConnect();
    TForm1 mainWindow;
    dm = &module;
    AppWindows windows(&mainWindow);
    Windows = &windows;

    ExitOnFirstPaint exitOnPaint;
    if (qEnvironmentVariableIsSet("QEXAM_EXIT_WHEN_SHOWN"))
        mainWindow.installEventFilter(&exitOnPaint);
    mainWindow.show();
    int status = 1;
    if (!mainWindow.StartFailed())
        status = app.exec();

    Windows = nullptr;
    dm = nullptr;
    return status;
}
