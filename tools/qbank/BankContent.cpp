/*
 * Reads a question's value by BankTestlib column name, giving an empty string for unknown columns.
 */
#include "BankContent.h"

#include "store/BankSchema.h"

QString BankContent::Question::Text(const QString& column) const {
    const int index = BankSchema::TableNamed(QStringLiteral("BankTestlib")).columns.indexOf(column);
    return index >= 0 && index < values.size() ? values.at(index).toString() : QString();
}
