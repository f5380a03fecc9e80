#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// RFC 4180 text as spreadsheets write it: quoted fields may hold commas,
// doubled quotes and line breaks; records end with CRLF or LF.
namespace Csv {

struct Record {
    int line = 0;  // line of the record's first character, 1-based
    QStringList fields;
};

struct Error {
    int line = 0;
    int field = 0;  // 0-based index of the field at fault, -1 for none
    QString text;
};

struct Table {
    QList<Record> records;
    QList<Error> errors;
};

// Reads UTF-8 with or without a byte order mark. Blank lines are skipped.
Table Parse(const QByteArray& utf8);

// UTF-8 with a byte order mark and CRLF line ends, the form spreadsheet
// programs open without asking for an encoding.
QByteArray Format(const QList<QStringList>& records);

}  // namespace Csv
