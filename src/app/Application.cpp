#include "Application.h"

#include "AppWindows.h"
#include "TForm1.h"
#include "store/Tdm.h"

#include <QApplication>

int RunApplication(QApplication& app, const QString& bankDirectory) {
    TForm1 mainWindow;
    Tdm module;
    if (!bankDirectory.isEmpty())
        module.BankDirectory = bankDirectory;
    dm = &module;
    AppWindows windows(&mainWindow);
    Windows = &windows;

    mainWindow.show();
    int status = 1;
    if (!mainWindow.StartFailed())
        status = app.exec();

    Windows = nullptr;
    dm = nullptr;
    return status;
}
