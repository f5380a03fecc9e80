/*
 * Reads an opened bank database into a BankContent, table by table, and notes what it cannot use.
 * ReadTable maps whatever columns the database has onto the BankSchema column order. Tables or
 * columns that are missing are added to the caller's problems and to m_incomplete. Read first
 * loads the settings tables and BankTestPic, so that each BankTestlib row can then be matched to
 * its picture by TitleID. Rows the program would ignore, such as extra settings rows and extra or
 * orphan pictures, are collected in m_leftovers. Read clears both sets each time it is called.
 */
#include "BankReader.h"

#include "SourceFormat.h"
#include "store/BankSchema.h"
#include "store/SqlDatabase.h"

#include <QHash>

QList<QVariantList> BankReader::ReadTable(const QString& name, Problems& problems) {
    const BankSchema::Table& table = BankSchema::TableNamed(name);
    QSet<QString> present;  // lower-cased: SQL names ignore case
    SqlStatement info = m_db.Prepare(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(name)));
    while (info.Step())
        present.insert(info.Text(1).toLower());
    if (present.isEmpty()) {
        problems.append({name, {}, QStringLiteral("table is missing")});
        m_incomplete.insert(name);
        return {};
    }

    QStringList selected;
    QList<int> positions;  // where each selected column goes in a row
    // A schema column the database lacks is not selected and stays an invalid QVariant in every
    // row, and the table counts as incomplete.
    for (int c = 0; c < table.columns.size(); ++c) {
        if (present.contains(table.columns[c].toLower())) {
            selected << QuoteIdentifier(table.columns[c]);
            positions << c;
        } else {
            problems.append({name, table.columns[c], QStringLiteral("column is missing")});
            m_incomplete.insert(name);
        }
    }
    QList<QVariantList> rows;
    // With no schema column present there is nothing to select, and an empty select list would not
    // be valid SQL.
    if (selected.isEmpty())
        return rows;
    SqlStatement select = m_db.Prepare(QStringLiteral("select %1 from %2 order by rowid")
                                           .arg(selected.join(QStringLiteral(", ")), QuoteIdentifier(name)));
    while (select.Step()) {
        // For schema columns A, B, C with B missing, selected is A, C and positions is 0, 2, so
        // each row becomes [a, invalid, c].
        QVariantList row(table.columns.size());
        for (int i = 0; i < positions.size(); ++i)
            row[positions[i]] = select.Value(i);
        rows << row;
    }
    return rows;
}

BankContent BankReader::Read(Problems& problems) {
    m_incomplete.clear();
    m_leftovers.clear();
    BankContent content;
    for (const QString& name : SourceFormat::SettingsTables()) {
        const QList<QVariantList> rows = ReadTable(name, problems);
        // Only list tables may have several rows; for example, three rows in any other table add a
        // leftover reading "2 rows after the first", though all rows are still kept.
        if (!SourceFormat::IsListTable(name) && rows.size() > 1)
            m_leftovers << QStringLiteral("%1: %2 rows after the first").arg(name).arg(rows.size() - 1);
        content.rows.insert(name, rows);
    }

    // The program shows the first picture stored under a TitleID.
    const QString pictureTable = QStringLiteral("BankTestPic");
    QHash<QString, QVariant> pictures;
    QStringList pictureOrder;
    const QList<QVariantList> pictureRows = ReadTable(pictureTable, problems);
    // When BankTestPic or one of its columns is missing, every question's picture is marked
    // unreadable, so this is not reported again per question.
    const bool noPictureTable = m_incomplete.contains(pictureTable);
    for (const QVariantList& row : pictureRows) {
        const QString id = row.at(0).toString();
        // The first picture for a TitleID wins; later ones are only reported.
        if (pictures.contains(id)) {
            m_leftovers << QStringLiteral("BankTestPic: a second picture for TitleID \"%1\"").arg(id);
            continue;
        }
        pictures.insert(id, row.at(1));
        pictureOrder << id;
    }

    const QList<QVariantList> questionRows = ReadTable(QStringLiteral("BankTestlib"), problems);
    QSet<QString> questionIds;
    for (qsizetype r = 0; r < questionRows.size(); ++r) {
        BankContent::Question question;
        question.values = questionRows[r];
        const QString id = question.Text(QStringLiteral("TitleID"));
        questionIds.insert(id);
        question.where = QStringLiteral("BankTestlib row %1 (TitleID \"%2\")").arg(r + 1).arg(id);

        BankContent::Picture& picture = question.picture;
        picture.column = pictureTable;
        picture.label = QStringLiteral("its TitlePic");
        picture.unreadable = noPictureTable;
        if (const auto it = pictures.constFind(id); it == pictures.constEnd())
            picture.absentWhy = QStringLiteral("no row for this TitleID");
        else if (it->isNull() || !it->isValid()) {
            picture.absentWhy = QStringLiteral("its TitlePic is null");
            m_leftovers << QStringLiteral("BankTestPic: a null picture for TitleID \"%1\"").arg(id);
        }
        else
            picture.bytes = it->toByteArray();
        content.questions << question;
    }
    // pictureOrder keeps the stored order for these messages, since QHash iteration order is not
    // stable.
    for (const QString& id : pictureOrder)
        if (!questionIds.contains(id))
            m_leftovers << QStringLiteral("BankTestPic: a picture for TitleID \"%1\", which no question has").arg(id);
    return content;
}
