#pragma once

#include <QString>
#include <QStringList>

// Splits text at every occurrence of separator. An empty text gives no items;
// otherwise empty pieces are kept, so "A||B" gives "A", "", "B" and "A|" gives
// "A", "".
QStringList SplitText(const QString& text, const QString& separator);

// Hands memory the program no longer uses back to the system.
void TrimWorkingSet();

// Reads a number written with the user's decimal separator or with a
// decimal point, so a bank written in one locale loads in every other.
bool TextToFloat(const QString& text, double* value);

// A number with exactly one decimal, with the user's decimal separator and
// no grouping: 2 gives "2.0", 0.5 gives "0.5".
QString FormatOneDecimal(double value);
