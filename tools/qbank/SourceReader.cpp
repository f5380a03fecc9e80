#include "SourceReader.h"

#include "BankRules.h"
#include "Csv.h"
#include "SourceFormat.h"
#include "store/BankSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

namespace {

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString Describe(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    case QJsonValue::String:
        return Quoted(value.toString());
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

std::optional<qint64> WholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

std::optional<QByteArray> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace

SourceReader::SourceReader(const QString& folder) : m_folder(folder) {}

BankContent SourceReader::Read(Problems& problems) {
    BankContent content;
    ReadQuestions(content, problems);
    ReadSettings(content, problems);
    return content;
}

void SourceReader::ReadQuestions(BankContent& content, Problems& problems) {
    const QString& fileName = SourceFormat::QuestionsFile;
    const auto bytes = ReadFile(m_folder.filePath(fileName));
    if (!bytes) {
        problems.append({fileName, {}, QStringLiteral("cannot be read (%1)").arg(QDir::toNativeSeparators(m_folder.filePath(fileName)))});
        return;
    }
    const Csv::Table csv = Csv::Parse(*bytes);
    const QStringList columns = SourceFormat::CsvColumns();
    auto where = [&](int line) { return QStringLiteral("%1:%2").arg(fileName).arg(line); };
    for (const Csv::Error& error : csv.errors)
        problems.append({where(error.line), error.field >= 0 && error.field < columns.size() ? columns[error.field] : QString(),
                         error.text});
    if (csv.records.isEmpty()) {
        if (csv.errors.isEmpty())
            problems.append({where(1), {}, QStringLiteral("empty; the first line must be the header %1").arg(columns.join(QLatin1Char(',')))});
        return;
    }

    const Csv::Record& header = csv.records.first();
    if (header.fields != columns) {
        QString detail;
        for (int i = 0; i < columns.size() && detail.isEmpty(); ++i) {
            if (i >= header.fields.size())
                detail = QStringLiteral("column %1 should be %2 but is missing").arg(i + 1).arg(columns[i]);
            else if (header.fields[i] != columns[i])
                detail = QStringLiteral("column %1 is %2 but should be %3").arg(i + 1).arg(Quoted(header.fields[i]), columns[i]);
        }
        if (detail.isEmpty())
            detail = QStringLiteral("%1 columns, but only %2 are known").arg(header.fields.size()).arg(columns.size());
        problems.append({where(header.line), QStringLiteral("header"),
                         QStringLiteral("%1; the header must be exactly %2").arg(detail, columns.join(QLatin1Char(',')))});
        return;  // the rows cannot be read without knowing their columns
    }

    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]{1,15}$"));
    const int errorNumColumn = int(columns.indexOf(QStringLiteral("ErrorNum")));
    const int mediaColumn = int(columns.size()) - 1;
    for (qsizetype r = 1; r < csv.records.size(); ++r) {
        const Csv::Record& record = csv.records[r];
        if (record.fields.size() != columns.size()) {
            problems.append({where(record.line), {},
                             QStringLiteral("%1 fields, expected %2").arg(record.fields.size()).arg(columns.size())});
            continue;
        }
        BankContent::Question question;
        question.where = where(record.line);
        for (int c = 0; c < mediaColumn; ++c) {
            const QString& field = record.fields[c];
            if (c != errorNumColumn) {
                question.values << field;
            } else if (field.isEmpty()) {
                question.values << qint64(0);
            } else if (wholeNumber.match(field).hasMatch()) {
                question.values << field.toLongLong();
            } else {
                problems.append({question.where, columns[c], QStringLiteral("%1 is not a whole number").arg(Quoted(field))});
                question.values << qint64(0);
            }
        }

        BankContent::Picture& picture = question.picture;
        picture.column = SourceFormat::MediaFileColumn;
        picture.mediaFile = record.fields[mediaColumn];
        picture.absentWhy = QStringLiteral("empty");
        if (!picture.mediaFile.isEmpty()) {
            picture.label = SourceFormat::MediaFolder + QLatin1Char('/') + picture.mediaFile;
            picture.bytes = ReadMedia(picture.mediaFile, question.where, picture.column, problems);
            picture.unreadable = !picture.bytes;
        }
        content.questions << question;
    }
}

void SourceReader::ReadSettings(BankContent& content, Problems& problems) {
    const QString& fileName = SourceFormat::SettingsFile;
    const auto bytes = ReadFile(m_folder.filePath(fileName));
    if (!bytes) {
        problems.append({fileName, {}, QStringLiteral("cannot be read (%1)").arg(QDir::toNativeSeparators(m_folder.filePath(fileName)))});
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = int(bytes->left(error.offset).count('\n')) + 1;
        problems.append({QStringLiteral("%1:%2").arg(fileName).arg(line), {},
                         QStringLiteral("not valid JSON: %1").arg(error.errorString())});
        return;
    }
    if (!document.isObject()) {
        problems.append({fileName, {}, QStringLiteral("must hold one object, with a member per table")});
        return;
    }

    const QJsonObject root = document.object();
    const QStringList tables = SourceFormat::SettingsTables();
    for (auto it = root.constBegin(); it != root.constEnd(); ++it)
        if (!tables.contains(it.key()))
            problems.append({fileName, it.key(), QStringLiteral("not a table of the bank (known: %1)").arg(tables.join(QStringLiteral(", ")))});

    for (const QString& name : tables) {
        const QJsonValue value = root.value(name);
        if (value.isUndefined() || value.isNull())
            continue;
        const BankSchema::Table& table = BankSchema::TableNamed(name);
        QList<QVariantList>& rows = content.rows[name];
        if (!SourceFormat::IsListTable(name)) {
            if (auto row = ReadSettingsRow(table, value, name, problems))
                rows << *row;
            continue;
        }
        if (!value.isArray()) {
            problems.append({fileName, name, QStringLiteral("expected an array of objects, found %1").arg(Describe(value))});
            continue;
        }
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            if (auto row = ReadSettingsRow(table, array[i], QStringLiteral("%1[%2]").arg(name).arg(i), problems))
                rows << *row;
    }
}

std::optional<QVariantList> SourceReader::ReadSettingsRow(const BankSchema::Table& table, const QJsonValue& value,
                                                          const QString& path, Problems& problems) {
    const QString& fileName = SourceFormat::SettingsFile;
    if (!value.isObject()) {
        problems.append({fileName, path, QStringLiteral("expected an object, found %1").arg(Describe(value))});
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (!table.columns.contains(it.key()))
            problems.append({fileName, path + QLatin1Char('.') + it.key(),
                             QStringLiteral("not a column of %1 (known: %2)").arg(table.name, table.columns.join(QStringLiteral(", ")))});

    QVariantList row;
    for (int c = 0; c < table.columns.size(); ++c) {
        const QString column = path + QLatin1Char('.') + table.columns[c];
        const QJsonValue field = object.value(table.columns[c]);
        if (field.isUndefined() || field.isNull()) {
            row << QVariant();
            continue;
        }
        const QString& type = table.types[c];
        if (type == QStringLiteral("integer")) {
            if (const auto number = WholeNumber(field)) {
                row << *number;
                continue;
            }
            problems.append({fileName, column, QStringLiteral("expected a whole number, found %1").arg(Describe(field))});
        } else if (type == QStringLiteral("blob")) {
            if (!field.isString()) {
                problems.append({fileName, column,
                                 QStringLiteral("expected the name of a file in %1/ or null, found %2").arg(SourceFormat::MediaFolder, Describe(field))});
            } else if (const auto bytes = ReadMedia(field.toString(), fileName, column, problems)) {
                if (table.name == QStringLiteral("ImageInfo") && BankRules::PictureColumns().contains(table.columns[c]))
                    BankRules::CheckBackPicture(fileName, column, SourceFormat::MediaFolder + QLatin1Char('/') + field.toString(),
                                                *bytes, problems);
                row << *bytes;
                continue;
            }
        } else if (field.isString()) {
            row << field.toString();
            continue;
        } else {
            problems.append({fileName, column, QStringLiteral("expected a string, found %1").arg(Describe(field))});
        }
        row << QVariant();
    }
    return row;
}

std::optional<QByteArray> SourceReader::ReadMedia(const QString& name, const QString& where, const QString& column,
                                                  Problems& problems) {
    if (!BankRules::IsPlainFileName(name)) {
        problems.append({where, column, QStringLiteral("%1 is not a plain file name inside %2/").arg(Quoted(name), SourceFormat::MediaFolder)});
        return std::nullopt;
    }
    const QString relative = SourceFormat::MediaFolder + QLatin1Char('/') + name;
    const QFileInfo info(m_folder.filePath(relative));
    if (!info.isFile()) {
        problems.append({where, column, QStringLiteral("%1 does not exist").arg(relative)});
        return std::nullopt;
    }
    auto bytes = ReadFile(info.filePath());
    if (!bytes)
        problems.append({where, column, QStringLiteral("%1 cannot be read").arg(relative)});
    return bytes;
}
