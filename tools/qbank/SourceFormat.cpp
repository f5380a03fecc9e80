/*
 * Derives the source folder's CSV columns and bank.json tables from the bank schema.
 */
#include "SourceFormat.h"

#include "store/BankSchema.h"

namespace SourceFormat {

// MediaFile comes last, and SourceReader relies on that when it takes the last field as the
// picture's name.
QStringList CsvColumns() {
    return BankSchema::TableNamed(QStringLiteral("BankTestlib")).columns + QStringList{MediaFileColumn};
}

QStringList SettingsTables() {
    QStringList tables;
    for (const BankSchema::Table& table : BankSchema::Tables())
        if (table.name != QStringLiteral("BankTestlib") && table.name != QStringLiteral("BankTestPic"))
            tables << table.name;
    return tables;
}

bool IsListTable(const QString& table) {
    return table == QStringLiteral("dfInfo") || table == QStringLiteral("VerInfo");
}

}  // namespace SourceFormat
