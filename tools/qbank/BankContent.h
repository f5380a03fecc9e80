#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

// Everything a bank holds, independent of where it came from: a source
// folder or an encrypted file. Rows hold their values in the column order of
// BankSchema, so writing a table needs no per-table code.
struct BankContent {
    struct Picture {
        std::optional<QByteArray> bytes;  // empty when the question has none
        QString label;       // how messages name it: "media/q4.jpg"
        QString column;      // the field a user edits to fix it: "MediaFile", "BankTestPic"
        QString absentWhy;   // why there is none: "empty", "no row for this TitleID"
        bool unreadable = false;  // already reported (missing file), so not reported again
        QString mediaFile;   // the source folder's file name, when read from one
    };

    struct Question {
        QString where;        // location of the record for messages
        QVariantList values;  // BankTestlib columns
        Picture picture;

        QString Text(const QString& column) const;
    };

    QList<Question> questions;
    // Every other table except BankTestPic, which follows from the questions.
    QMap<QString, QList<QVariantList>> rows;
};
