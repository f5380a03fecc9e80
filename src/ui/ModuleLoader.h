#pragma once

#include <QStringList>

// The program's own modules (libqexam_web.so, libqexam_charts.so): libraries
// loaded on first use, so that what only some windows need is neither loaded
// nor relocated at every start.

// Where a module may be: beside the program when installed, then the copy
// the build made (buildPath, for tests run from their own folder; may be
// null). Asked on the GUI thread: the application's path is not to be read
// from another.
QStringList ModuleCandidates(const QString& fileName, const char* buildPath);

// The entry point named symbol of the first candidate that has it, or
// nullptr after logging why none had (what names the module in the log).
// The library is never unloaded: what it makes lives until the program ends.
// Runs on any thread: nothing here touches the GUI.
QFunctionPointer ResolveModuleEntry(const QStringList& candidates, const char* symbol, const char* what);
