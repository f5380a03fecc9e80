#pragma once

#include <QString>

class UserBank;

// The bank file the program opens: the one named with --bank, else the bank
// shipped beside the program or the user's own copy of it. Asks whether to
// take a newer shipped bank and reports what went wrong through the message
// boxes; it never fails itself, since the open that follows reports a bank
// that cannot be read.
QString ChooseBankFile(const QString& bankOption);
// The same over a given shipped bank and user folder.
QString ChooseBankFile(const QString& bankOption, UserBank& userBank);
