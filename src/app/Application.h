#pragma once

#include <QString>

class QApplication;

// Creates the data module and every window, shows the main window and runs
// the event loop. Returns the program's exit status: non-zero when the bank
// cannot be opened. bankDirectory is for tests; the program passes none and
// reads the bank beside its executable, or bankFile when it chose one at start.
int RunApplication(QApplication& app, const QString& bankDirectory = {}, const QString& bankFile = {});
