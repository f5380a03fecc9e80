#pragma once

#include "BankContent.h"
#include "Problem.h"

#include <QSet>
#include <QStringList>

class SqlDatabase;

// Reads an open bank into bank content. Missing tables and columns are
// reported and read as NULL, so a damaged bank can still be checked or
// unpacked.
class BankReader {
public:
    explicit BankReader(const SqlDatabase& db) : m_db(db) {}

    BankContent Read(Problems& problems);  // throws DbError

    // Tables lacking a column (or lacking altogether) in the last Read.
    const QSet<QString>& IncompleteTables() const { return m_incomplete; }
    // Rows of the last Read that a source folder cannot hold.
    const QStringList& Leftovers() const { return m_leftovers; }

private:
    QList<QVariantList> ReadTable(const QString& name, Problems& problems);

    const SqlDatabase& m_db;
    QSet<QString> m_incomplete;
    QStringList m_leftovers;
};
