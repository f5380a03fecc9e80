/*
 * Reads a bank's source folder. questions.csv is streamed through Csv::Reader one record at a
 * time, bank.json is parsed into rows for each settings table, and media files are loaded by name
 * from media/. Each fault is appended as a problem naming its file and line, or its JSON path, and
 * reading goes on. It stops early only when the rest cannot be read: an unreadable file, a wrong
 * header, invalid JSON. ReadQuestions hands every well-formed record to a callback; Read collects
 * them into BankContent. ReadMedia takes only regular files under the size limit whose canonical
 * path lies inside media/.
 */
#include "SourceReader.h"

#include "BankRules.h"
#include "Csv.h"
#include "SourceFormat.h"
#include "store/BankSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString Describe(const QJsonValue& value) {
    // Names a JSON value for messages: strings quoted, numbers and booleans as written, arrays and
    // objects by their kind, and an absent value as "nothing".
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

// -12, 0, 3: the digits of a whole number as a source file writes it.
std::optional<qint64> WholeNumber(QByteArrayView text) {
    // Accepts an optional leading minus, then 1 to 15 ASCII digits, and nothing else. "-12" gives
    // -12 and "007" gives 7; "", "-", "+3" and " 3" give no value. Fifteen digits stay below
    // 10^15, so the running value cannot overflow.
    const qsizetype digits = text.size() - (text.startsWith('-') ? 1 : 0);
    if (digits < 1 || digits > 15)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = text.size() - digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text.startsWith('-') ? -value : value;
}

std::optional<qint64> WholeNumber(const QJsonValue& value) {
    // Takes only JSON numbers with no fraction and a magnitude of at most 9e15, within the range
    // where a double holds every whole number exactly. 3 gives 3, while 3.5, "3" and true give no
    // value; NaN fails the floor test and infinity fails the bound.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

// SQLite's limit on a single value, less room for the rest of the row.
constexpr qint64 kMaxMediaBytes = 1'000'000'000 - 4096;

std::optional<QByteArray> ReadFile(const QString& path) {
    QFile file(path);
    // Gives no value only when the file cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace

// m_mediaRoot is the canonical path of media/. It is empty when that folder does not exist, and
// ReadMedia then rejects every file.
SourceReader::SourceReader(const QString& folder)
    : m_folder(folder), m_mediaRoot(QFileInfo(m_folder.filePath(SourceFormat::MediaFolder)).canonicalFilePath()) {}

QString SourceQuestion::Where() const {
    return QStringLiteral("%1:%2").arg(SourceFormat::QuestionsFile).arg(Line());
}

BankContent SourceReader::Read(Problems& problems) {
    BankContent content;
    const int errorNumColumn = int(SourceFormat::CsvColumns().indexOf(QStringLiteral("ErrorNum")));
    ReadQuestions(problems, [&](const SourceQuestion& source) {
        BankContent::Question question;
        question.where = source.Where();
        // Stops one field short of the count, leaving out the trailing MediaFile column. ErrorNum
        // goes in as the parsed number (0 when it is empty or invalid); every other column goes in
        // as text.
        for (int c = 0; c < source.record->FieldCount() - 1; ++c)
            question.values << (c == errorNumColumn ? QVariant(source.errorNum) : QVariant(source.record->Text(c)));
        question.picture = source.picture;
        content.questions << question;
    });
    ReadSettings(content, problems);
    return content;
}

// The first record must be the header. Each later record with the right field count is handed to
// each, through a SourceQuestion that points into the reader's record buffer, so it is valid only
// during that call.
void SourceReader::ReadQuestions(Problems& problems, const std::function<void(const SourceQuestion&)>& each) {
    const QString& fileName = SourceFormat::QuestionsFile;
    const QString path = m_folder.filePath(fileName);
    auto where = [&](int line) { return QStringLiteral("%1:%2").arg(fileName).arg(line); };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.append({fileName, {}, QStringLiteral("cannot be read (%1)").arg(QDir::toNativeSeparators(path))});
        return;
    }
    const QStringList columns = SourceFormat::CsvColumns();
    const int errorNumColumn = int(columns.indexOf(QStringLiteral("ErrorNum")));
    const int mediaColumn = int(columns.size()) - 1;
    Csv::Reader reader(file);
    QList<Csv::Error> errors;
    // Errors of the parser name their line; they go in as they are found.
    auto takeErrors = [&] {
        for (const Csv::Error& error : errors)
            problems.append({where(error.line), error.field >= 0 && error.field < columns.size() ? columns[error.field] : QString(),
                             error.text});
        errors.clear();
    };

    Csv::RawRecord record;
    // When there is no first record, a read failure or the parser's own errors are reported; only
    // a file with neither is called empty.
    if (!reader.Next(record, errors)) {
        const bool broken = !errors.isEmpty();
        takeErrors();
        if (reader.ReadFailed())
            problems.append({fileName, {}, QStringLiteral("cannot be read (%1)").arg(file.errorString())});
        else if (!broken)
            problems.append({where(1), {}, QStringLiteral("empty; the first line must be the header %1").arg(columns.join(QLatin1Char(',')))});
        return;
    }
    takeErrors();
    const QStringList header = record.Fields();
    // The header must equal the columns exactly and in order. detail names the first column that
    // differs or is missing; if none does, the header has extra columns past the known ones.
    if (header != columns) {
        QString detail;
        for (int i = 0; i < columns.size() && detail.isEmpty(); ++i) {
            if (i >= header.size())
                detail = QStringLiteral("column %1 should be %2 but is missing").arg(i + 1).arg(columns[i]);
            else if (header[i] != columns[i])
                detail = QStringLiteral("column %1 is %2 but should be %3").arg(i + 1).arg(Quoted(header[i]), columns[i]);
        }
        if (detail.isEmpty())
            detail = QStringLiteral("%1 columns, but only %2 are known").arg(header.size()).arg(columns.size());
        problems.append({where(record.line), QStringLiteral("header"),
                         QStringLiteral("%1; the header must be exactly %2").arg(detail, columns.join(QLatin1Char(',')))});
        return;  // the rows cannot be read without knowing their columns
    }

    // One SourceQuestion is reused for every record, so its errorNum and picture are reset before
    // each call.
    SourceQuestion question;
    question.record = &record;
    while (reader.Next(record, errors)) {
        takeErrors();
        // A record with the wrong number of fields is reported and skipped; it is never passed to
        // each.
        if (record.FieldCount() != columns.size()) {
            problems.append({where(record.line), {},
                             QStringLiteral("%1 fields, expected %2").arg(record.FieldCount()).arg(columns.size())});
            continue;
        }
        const QByteArrayView errorNum = record.Field(errorNumColumn);
        // An empty ErrorNum counts as 0 without a problem. Anything else that is not a whole
        // number is reported and also stored as 0.
        question.errorNum = 0;
        if (const auto number = WholeNumber(errorNum))
            question.errorNum = *number;
        else if (!errorNum.isEmpty())
            problems.append({where(record.line), columns[errorNumColumn],
                             QStringLiteral("%1 is not a whole number").arg(Quoted(QString::fromUtf8(errorNum)))});

        BankContent::Picture& picture = question.picture;
        picture = {};
        picture.column = SourceFormat::MediaFileColumn;
        // A picture whose MediaFile is empty stays absent, with "empty" as the reason. Otherwise
        // unreadable marks a named file that ReadMedia could not deliver.
        picture.absentWhy = QStringLiteral("empty");
        if (!record.Field(mediaColumn).isEmpty()) {
            picture.mediaFile = record.Text(mediaColumn);
            picture.label = SourceFormat::MediaFolder + QLatin1Char('/') + picture.mediaFile;
            picture.bytes = ReadMedia(picture.mediaFile, where(record.line), picture.column, problems);
            picture.unreadable = !picture.bytes;
        }
        each(question);
    }
    // Picks up errors the parser found after the last record, at the end of the input.
    takeErrors();
    if (reader.ReadFailed())
        problems.append({fileName, {}, QStringLiteral("cannot be read to its end (%1)").arg(file.errorString())});
}

void SourceReader::ReadSettings(BankContent& content, Problems& problems) {
    const QString& fileName = SourceFormat::SettingsFile;
    // Only an unreadable file, invalid JSON or a root that is not an object stops this early.
    // Every other fault is reported and the rest is still read.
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
    // Unknown members are reported but do not keep the known tables from being read.
    for (auto it = root.constBegin(); it != root.constEnd(); ++it)
        if (!tables.contains(it.key()))
            problems.append({fileName, it.key(), QStringLiteral("not a table of the bank (known: %1)").arg(tables.join(QStringLiteral(", ")))});

    for (const QString& name : tables) {
        const QJsonValue value = root.value(name);
        // An absent or null table is skipped and gets no entry in content.rows.
        if (value.isUndefined() || value.isNull())
            continue;
        const BankSchema::Table& table = BankSchema::TableNamed(name);
        QList<QVariantList>& rows = content.rows[name];
        // A single-row table is one object. For ImageInfo its row is also checked by
        // CheckDocuments, and the findings are prefixed with "ImageInfo.".
        if (!SourceFormat::IsListTable(name)) {
            if (auto row = ReadSettingsRow(table, value, name, problems)) {
                if (name == QStringLiteral("ImageInfo")) {
                    BankRules::Findings findings;
                    BankRules::CheckDocuments(*row, findings);
                    BankRules::AddFindings(problems, fileName, findings, name + QLatin1Char('.'));
                }
                rows << *row;
            }
            continue;
        }
        if (!value.isArray()) {
            problems.append({fileName, name, QStringLiteral("expected an array of objects, found %1").arg(Describe(value))});
            continue;
        }
        const QJsonArray array = value.toArray();
        // In a list table each element is read on its own, under a path such as "dfInfo[0]" in
        // messages.
        for (qsizetype i = 0; i < array.size(); ++i)
            if (auto row = ReadSettingsRow(table, array[i], QStringLiteral("%1[%2]").arg(name).arg(i), problems))
                rows << *row;
    }
}

std::optional<QVariantList> SourceReader::ReadSettingsRow(const BankSchema::Table& table, const QJsonValue& value,
                                                          const QString& path, Problems& problems) {
    const QString& fileName = SourceFormat::SettingsFile;
    // Returns no row only when value is not an object. A bad column becomes null in its place, and
    // the problem reported for it keeps a build from being committed.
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
    // Builds the row in the schema's column order, whatever order the object's members come in.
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
        // Each column that failed its check is stored as null, so the row keeps its full width.
        row << QVariant();
    }
    return row;
}

std::optional<QByteArray> SourceReader::ReadMedia(const QString& name, const QString& where, const QString& column,
                                                  Problems& problems) {
    // Checks, in this order, for a plain name, an existing target, a canonical path inside media/,
    // a regular file and the size limit, and reads the file only when all of them hold.
    if (!BankRules::IsPlainFileName(name)) {
        problems.append({where, column, QStringLiteral("%1 is not a plain file name inside %2/").arg(Quoted(name), SourceFormat::MediaFolder)});
        return std::nullopt;
    }
    const QString relative = SourceFormat::MediaFolder + QLatin1Char('/') + name;
    const QFileInfo info(m_folder.filePath(relative));
    if (!info.exists()) {
        // QFileInfo::exists follows links, so a link whose target is gone is told apart by
        // isSymLink.
        problems.append({where, column, info.isSymLink() ? QStringLiteral("%1 is a link to a file that does not exist").arg(relative)
                                                         : QStringLiteral("%1 does not exist").arg(relative)});
        return std::nullopt;
    }
    // Whatever a link in media/ leads to is built into the bank and handed to
    // every user of it: only files that really lie in media/ may go in.
    const QString target = info.canonicalFilePath();
    // Appending '/' keeps a sibling folder such as media2 from passing as a place inside media.
    if (m_mediaRoot.isEmpty() || !target.startsWith(m_mediaRoot + QLatin1Char('/'))) {
        problems.append({where, column, QStringLiteral("%1 is a link to %2, outside %3/; only files inside %3/ go into a bank")
                                            .arg(relative, QDir::toNativeSeparators(target), SourceFormat::MediaFolder)});
        return std::nullopt;
    }
    const QFileInfo file(target);
    if (!file.isFile()) {
        problems.append({where, column, QStringLiteral("%1 is not a regular file").arg(relative)});
        return std::nullopt;
    }
    // The size is checked before reading, so a file that is too large is never loaded.
    if (file.size() > kMaxMediaBytes) {
        problems.append({where, column, QStringLiteral("%1 is %2 bytes; a bank holds at most %3 bytes in one field")
                                            .arg(relative).arg(file.size()).arg(kMaxMediaBytes)});
        return std::nullopt;
    }
    auto bytes = ReadFile(target);
    if (!bytes)
        problems.append({where, column, QStringLiteral("%1 cannot be read").arg(relative)});
    return bytes;
}
