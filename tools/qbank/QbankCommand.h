#pragma once

#include <QStringList>

class QTextStream;

// The command line of the bank tool, apart from main() so that it can be
// driven with any streams.
namespace QbankCommand {

enum ExitCode { Done = 0, ProblemsFound = 1, Failed = 2 };

// arguments excludes the program name.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace QbankCommand
