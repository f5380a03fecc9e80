#pragma once

#include "SqlParams.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class SqlDatabase;

// One field of the current row. Null reads as "" or 0; so does every field
// of an empty result.
class Field {
public:
    Field(const QString& name, const QVariant* value) : m_name(name), m_value(value) {}

    QString AsString() const;
    qint64 AsInteger() const;      // throws DbError when the text is not a whole number
    QByteArray AsBytes() const;
    bool IsNull() const;

private:
    QString m_name;
    const QVariant* m_value;  // null when there is no current row
};

// A fully read result with a current row: the row count is known as soon as
// it is opened, and rows are reached by moving the cursor.
class Dataset {
public:
    // With maxRows >= 0 at most that many rows are read, and RecordCount()
    // counts those: a caller that takes only the first rows never pays for
    // the rest.
    void Open(const SqlDatabase& db, const QString& sql, const SqlParams& params = {},
              int maxRows = -1);  // throws DbError
    void Close();

    bool Active() const { return m_active; }
    int RecordCount() const { return m_rowCount; }
    bool IsEmpty() const { return m_rowCount == 0; }
    bool Eof() const { return m_current >= m_rowCount; }

    void First() { m_current = 0; }
    void Next() {
        if (m_current < m_rowCount)
            ++m_current;
    }
    // 1-based, as row numbers are shown to users.
    int RecNo() const { return Eof() ? 0 : m_current + 1; }
    void SetRecNo(int rowNumber);

    bool HasField(const QString& name) const;
    Field FieldByName(const QString& name) const;  // throws DbError for an unknown field
    // The same by position, for loops that look each name up once.
    int FieldIndex(const QString& name) const;  // throws DbError for an unknown field
    Field FieldAt(int column) const;
    // Tells one opening of a dataset from any other opening of any dataset.
    quint64 OpenId() const { return m_openId; }
    const QStringList& FieldNames() const { return m_columns; }

private:
    int ColumnIndex(const QString& name) const;

    bool m_active = false;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;  // lower-cased names: field names are case-insensitive
    QHash<QString, int> m_exactIndex;   // names as spelt, for the common lookup
    std::vector<QVariant> m_cells;      // row-major
    int m_rowCount = 0;
    int m_current = 0;
    quint64 m_openId = 0;
};
