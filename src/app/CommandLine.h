#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program: run (on another bank with
// --bank FILE), or print its help, its version or what is wrong and end.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };

    // arguments as the program received them, its own path first. The help
    // and version texts take the application's name and version.
    static CommandLine Parse(const QStringList& arguments);

    Action action = Action::Run;
    QString bankFile;  // absolute; empty without --bank
    QString text;      // help, version or error text, ending in a line break

    bool PrintsText() const { return action != Action::Run; }
    bool IsError() const { return action == Action::Fail; }
    int ExitStatus() const { return IsError() ? 1 : 0; }
};
