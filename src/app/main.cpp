#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/StartupBank.h"
#include "common/ProcessPlatform.h"
#include "media/MediaFolder.h"
#include "ui/QtMessageBoxes.h"
#include "ui/Skin.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace {
int Print(const CommandLine& commandLine) {
    std::fputs(commandLine.text.toLocal8Bit().constData(), commandLine.IsError() ? stderr : stdout);
    return commandLine.ExitStatus();
}
}  // namespace

int main(int argc, char* argv[]) {
    // Also names the user's data folder, where the copy of an installed bank lives.
    QCoreApplication::setApplicationName(QStringLiteral("qexam"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QEXAM_VERSION));

    // --help and --version are answered without a display. Anything else is
    // checked once the GUI has taken its own options (-platform, -style ...).
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    if (const CommandLine early = CommandLine::Parse(rawArguments);
        early.action == CommandLine::Action::ShowHelp || early.action == CommandLine::Action::ShowVersion) {
        QCoreApplication app(argc, argv);
        return Print(CommandLine::Parse(app.arguments()));
    }

    // Chromium will not start its sandbox as root, and the web views would stay blank.
    if (ProcessPlatform::IsSuperUser() && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web views of documents and movies need a shared GL context set up before the app.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QtMessageBoxes boxes;
    SetProgramMessages(&boxes);
    const CommandLine commandLine = CommandLine::Parse(app.arguments());
    if (commandLine.PrintsText())
        return Print(commandLine);
    // Lets the desktop match the windows with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.qexam.qexam"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.qexam.qexam")));
    Skin::Apply(app);
    // Qt's own windows and menus (the export's file dialog, a text field's
    // context menu) speak Chinese like the rest; without the catalogue they stay English.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    // Movies and documents of runs that were killed or crashed.
    MediaFolder::RemoveStale();
    return RunApplication(app, {}, ChooseBankFile(commandLine.bankFile));
}
