#pragma once

#include "BankContent.h"
#include "Csv.h"
#include "Problem.h"

#include <QDir>
#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <optional>

namespace BankSchema {
struct Table;
}

// One question of questions.csv as it is read. Its fields (the question
// table's columns in their order, then MediaFile) are valid only until the
// next question is read.
struct SourceQuestion {
    const Csv::RawRecord* record = nullptr;
    qint64 errorNum = 0;
    BankContent::Picture picture;

    int Line() const { return record->line; }
    QString Where() const;
    QByteArrayView Field(int column) const { return record->Field(column); }
};

// Reads a source folder (questions.csv, bank.json, media/) noting every way
// the files break their format. The question rules themselves are left to
// BankRules. The questions are read one at a time, so a source of any size
// is read in little memory.
class SourceReader {
public:
    explicit SourceReader(const QString& folder);

    // bank.json: every table but the two of the questions.
    void ReadSettings(BankContent& content, Problems& problems);
    // questions.csv in file order; a record too broken to be a question is
    // reported and skipped.
    void ReadQuestions(Problems& problems, const std::function<void(const SourceQuestion&)>& each);
    // Both at once, held in memory.
    BankContent Read(Problems& problems);

private:
    std::optional<QVariantList> ReadSettingsRow(const BankSchema::Table& table, const QJsonValue& value,
                                                const QString& path, Problems& problems);
    // The bytes of a file named in the sources, or nothing after reporting why not.
    std::optional<QByteArray> ReadMedia(const QString& name, const QString& where, const QString& column,
                                        Problems& problems);

    QDir m_folder;
    QString m_mediaRoot;  // the media folder with every link resolved; empty when there is none
};
