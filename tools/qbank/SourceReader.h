#pragma once

#include "BankContent.h"
#include "Problem.h"

#include <QDir>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

namespace BankSchema {
struct Table;
}

// Reads a source folder (questions.csv, bank.json, media/) into bank
// content, noting every way the files break their format. The question
// rules themselves are left to BankRules.
class SourceReader {
public:
    explicit SourceReader(const QString& folder);

    BankContent Read(Problems& problems);

private:
    void ReadQuestions(BankContent& content, Problems& problems);
    void ReadSettings(BankContent& content, Problems& problems);
    std::optional<QVariantList> ReadSettingsRow(const BankSchema::Table& table, const QJsonValue& value,
                                                const QString& path, Problems& problems);
    // The bytes of a file named in the sources, or nothing after reporting why not.
    std::optional<QByteArray> ReadMedia(const QString& name, const QString& where, const QString& column,
                                        Problems& problems);

    QDir m_folder;
};
