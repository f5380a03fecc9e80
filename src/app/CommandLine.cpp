/*
 * Turns the program's arguments into one decision: run, optionally on another bank, print help,
 * print the version, or fail with a message. A Qt parser with its own help, version and bank
 * options reads the list. Help wins over version, and both win over any parse error. Errors are
 * then checked in order: parse failure, stray positional arguments, an empty bank value. Only a
 * clean run sets bankFile.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

CommandLine CommandLine::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("考试练习系统：题库练习、分类练习、错题练习和模拟考试。"));
    // Own help and version options, so that every description is in Chinese.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示本帮助并退出。"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("显示版本号并退出。"));
    // The value name stays ASCII: the help text aligns its columns by characters.
    const QCommandLineOption bank(QStringLiteral("bank"),
                                  QStringLiteral("打开另一个题库文件，不用程序自带的题库；错题标记和练习进度写入该文件。"),
                                  QStringLiteral("file"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(bank);

    CommandLine result;
    // parse rather than process, so a mistake comes back as errorText for the caller to print
    // instead of ending the program here.
    const bool parsed = parser.parse(arguments);
    // Asked for help, the user gets it even beside a mistake.
    if (parser.isSet(help)) {
        result.action = Action::ShowHelp;
        result.text = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::ShowVersion;
        result.text = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                      QLatin1Char('\n');
        return result;
    }
    QString error;
    // Only the first problem is reported: "--bank= x" parses, so it reports the stray "x", not the
    // empty file name.
    if (!parsed)
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("多余的参数：%1").arg(parser.positionalArguments().join(QLatin1Char(' ')));
    else if (parser.isSet(bank) && parser.value(bank).isEmpty())
        error = QStringLiteral("--bank 后面缺少题库文件名");
    if (!error.isEmpty()) {
        result.action = Action::Fail;
        result.text = QCoreApplication::applicationName() + QStringLiteral(": ") + error +
                      QStringLiteral("\n用 --help 查看可用的选项。\n");
        return result;
    }
    if (parser.isSet(bank))
        result.bankFile = QFileInfo(parser.value(bank)).absoluteFilePath();
    return result;
}
