#pragma once

#include <QString>
#include <QStringList>

class SqlDatabase;

// The seven tables of a bank, in the column order the bank tool writes.
namespace BankSchema {

struct Table {
    QString name;
    QStringList columns;
    QStringList types;  // declared SQL types, parallel to columns
};

const QList<Table>& Tables();
const Table& TableNamed(const QString& name);

// Creates every table (and, when asked, the key indexes) in an empty bank.
void Create(SqlDatabase& db, bool withIndexes = true);  // throws DbError
void CreateIndexes(SqlDatabase& db);                      // throws DbError

}  // namespace BankSchema
