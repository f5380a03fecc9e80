#include "Application.h"

#include "AppWindows.h"
#include "ExitOnFirstPaint.h"
#include "ui/main/TForm1.h"
#include "store/Tdm.h"
#include "ui/WebView.h"

#include <QApplication>
#include <QTimer>

int RunApplication(QApplication& app, const QString& bankDirectory, const QString& bankFile) {
    Tdm module;
    if (!bankDirectory.isEmpty())
        module.BankDirectory = bankDirectory;
    module.BankFile = bankFile;
    // The key is derived while the windows are built; the main window's first
    // showing connects and reports any failure as before.
    module.BeginConnect();
    TForm1 mainWindow;
    dm = &module;
    AppWindows windows(&mainWindow, DefaultHistoryPath());
    Windows = &windows;

    // For the start-up benchmark.
    ExitOnFirstPaint exitOnPaint;
    if (qEnvironmentVariableIsSet("QEXAM_EXIT_WHEN_SHOWN"))
        mainWindow.installEventFilter(&exitOnPaint);
    mainWindow.show();
    // Once the main window is up, the web engine's libraries are loaded on a
    // thread of their own, so that the first document or movie does not wait
    // for them. No engine process starts before a page is shown.
    QTimer::singleShot(1000, &mainWindow, [] { PreloadWebModule(); });
    int status = 1;
    if (!mainWindow.StartFailed())
        status = app.exec();

    Windows = nullptr;
    dm = nullptr;
    return status;
}
