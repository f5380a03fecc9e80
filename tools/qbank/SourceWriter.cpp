#include "SourceWriter.h"

#include "BankRules.h"
#include "Csv.h"
#include "SourceFormat.h"
#include "ToolError.h"
#include "store/BankSchema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// A TitleID may hold anything; a file name may not.
QString SafeBaseName(const QString& text) {
    QString name;
    for (const QChar c : text)
        name += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')
                    ? c
                    : QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    name.truncate(80);
    static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (name.isEmpty() || reserved.match(name).hasMatch())
        name += QStringLiteral("_file");
    return name;
}

// ".jpg", ".swf": the suffix a stored file name or FilesExt suggests, if sane.
QString SuffixFrom(const QString& text) {
    static const QRegularExpression suffix(QStringLiteral("(\\.[A-Za-z0-9]{1,8})$"));
    const QRegularExpressionMatch match = suffix.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// JSON text of one scalar value, as QJsonDocument writes it.
QByteArray JsonScalar(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Whole numbers that arrived as text (from a bank typed in by hand) are
// written as numbers, which is what the bank's source expects.
bool IsWholeNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::LongLong)
        return true;
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,15}$"));
    return value.typeId() == QMetaType::QString && digits.match(value.toString()).hasMatch();
}

// Text columns the program names a stored file after; it shows the file
// under that name, so the same suffix suits the unpacked copy.
QString NameColumnFor(const QString& blobColumn) {
    if (blobColumn == QStringLiteral("FZFile"))
        return QStringLiteral("ExamFZ");
    if (blobColumn == QStringLiteral("HelpFile"))
        return QStringLiteral("SoftHelp");
    return {};
}

}  // namespace

SourceWriter::SourceWriter(const QString& folder) : m_folder(folder) {}

void SourceWriter::Save(const QString& relative, const QByteArray& bytes) {
    const QString path = m_folder.filePath(relative);
    QSaveFile file(path);
    // Each step is checked on its own: on a full disk Qt can report a commit
    // as done after a write that never reached the disk, and the user's file
    // would be replaced by an empty one. Cancelled, the old file stays whole.
    bool written = file.open(QIODevice::WriteOnly);
    // A short write is no error to Qt; writing on brings out the reason.
    for (qsizetype done = 0; written && done < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + done, bytes.size() - done);
        written = count > 0;
        done += qMax<qint64>(count, 0);
    }
    written = written && file.flush();
    QString why = file.errorString();
    if (!written)
        file.cancelWriting();
    if (!file.commit() || !written)
        throw ToolError(QStringLiteral("%1: cannot write (%2); the file is left as it was")
                            .arg(QDir::toNativeSeparators(path), written ? file.errorString() : why));
}

QString SourceWriter::SaveMedia(const QString& base, const QString& suffix, const QByteArray& bytes) {
    const QString safe = SafeBaseName(base);
    QString name = safe + suffix;
    for (int n = 2; m_usedNames.contains(name.toLower()); ++n)
        name = QStringLiteral("%1_%2%3").arg(safe).arg(n).arg(suffix);
    m_usedNames.insert(name.toLower());
    Save(SourceFormat::MediaFolder + QLatin1Char('/') + name, bytes);
    ++m_mediaCount;
    return name;
}

int SourceWriter::Write(const BankContent& content) {
    if (!m_folder.mkpath(SourceFormat::MediaFolder))
        throw ToolError(QStringLiteral("%1: cannot create the folder")
                            .arg(QDir::toNativeSeparators(m_folder.filePath(SourceFormat::MediaFolder))));
    m_usedNames.clear();
    m_mediaCount = 0;

    // Settings first: their files get the plain names ("BackPic1.jpg").
    const QByteArray settings = SettingsJson(content);

    const QStringList columns = SourceFormat::CsvColumns();
    const int errorNumColumn = int(columns.indexOf(QStringLiteral("ErrorNum")));
    QList<QStringList> records{columns};
    for (const BankContent::Question& question : content.questions) {
        QStringList record;
        for (int c = 0; c < question.values.size(); ++c) {
            const QVariant& value = question.values[c];
            record << (c == errorNumColumn && value.typeId() == QMetaType::LongLong ? QString::number(value.toLongLong())
                                                                                     : value.toString());
        }
        QString mediaFile;
        if (question.picture.bytes) {
            QString suffix = SuffixFrom(question.Text(QStringLiteral("FilesExt")));
            if (suffix.isEmpty())
                suffix = QStringLiteral(".bin");
            mediaFile = SaveMedia(question.Text(QStringLiteral("TitleID")), suffix, *question.picture.bytes);
        }
        record << mediaFile;
        records << record;
    }
    Save(SourceFormat::QuestionsFile, Csv::Format(records));
    Save(SourceFormat::SettingsFile, settings);
    return m_mediaCount;
}

QByteArray SourceWriter::SettingsJson(const BankContent& content) {
    // Written by hand to keep the columns in table order, which is easier
    // to edit than QJsonObject's alphabetical order.
    QByteArrayList tables;
    for (const QString& name : SourceFormat::SettingsTables()) {
        const QList<QVariantList> rows = content.rows.value(name);
        if (rows.isEmpty())
            continue;
        const BankSchema::Table& table = BankSchema::TableNamed(name);
        const bool many = SourceFormat::IsListTable(name);
        QByteArrayList objects;
        for (qsizetype r = 0; r < (many ? rows.size() : 1); ++r) {
            const QVariantList& row = rows[r];
            QByteArrayList members;
            for (int c = 0; c < table.columns.size(); ++c) {
                const QString& column = table.columns[c];
                const QVariant& value = row.value(c);
                QJsonValue json;
                if (value.isNull()) {
                    json = QJsonValue::Null;
                } else if (table.types[c] == QStringLiteral("blob")) {
                    const QByteArray bytes = value.toByteArray();
                    QString suffix = BankRules::IsJpeg(bytes) ? QStringLiteral(".jpg") : QString();
                    if (suffix.isEmpty() && !NameColumnFor(column).isEmpty())
                        suffix = SuffixFrom(row.value(table.columns.indexOf(NameColumnFor(column))).toString());
                    if (suffix.isEmpty())
                        suffix = QStringLiteral(".bin");
                    const QString base = many ? QStringLiteral("%1_%2_%3").arg(name).arg(r + 1).arg(column) : column;
                    json = SaveMedia(base, suffix, bytes);
                } else if (table.types[c] == QStringLiteral("integer") && IsWholeNumber(value)) {
                    json = value.toLongLong();
                } else {
                    json = value.toString();
                }
                members << "\"" + column.toUtf8() + "\": " + JsonScalar(json);
            }
            const QByteArray indent = many ? "    " : "  ";
            objects << "{\n" + indent + "  " + members.join(",\n" + indent + "  ") + "\n" + indent + "}";
        }
        const QByteArray value = many ? "[\n    " + objects.join(",\n    ") + "\n  ]" : objects.first();
        tables << "  \"" + name.toUtf8() + "\": " + value;
    }
    return "{\n" + tables.join(",\n") + "\n}\n";
}
