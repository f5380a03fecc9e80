#pragma once

#include <QByteArray>

// The fixed key every bank is encrypted with; the shell opens a bank with
// PRAGMA key='<this key>'.
inline QByteArray BankKey() { return QByteArrayLiteral("531r476tKP&e"); }
