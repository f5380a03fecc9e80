#pragma once

#include <QString>

class SqlDatabase;

// What tells one bank from another in the study record, wherever its file
// lies: a SHA-256 (hex) over the program title (SoftTitle) and every question
// key (BankTestlib.TitleID) in key order. A bank moved or copied keeps it; a
// bank with other questions or another title gets another. One pass over the
// keys, which the bank's index on TitleID serves without touching the rows.
// Throws DbError when the bank cannot be read.
QString BankIdentity(const SqlDatabase& bank);
