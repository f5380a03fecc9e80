#pragma once

#include "SqlParams.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement; finalised when it goes out of scope.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const QString& sql);  // throws DbError
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    void Bind(const SqlParams& params);       // throws DbError
    void Bind(int index, const QVariant& value);
    // Without a QVariant or a conversion to UTF-8 of our own, for writers of
    // many rows: SQLite takes the UTF-16 text as it is.
    void BindText(int index, QStringView text);
    void BindInteger(int index, qint64 value);
    // Runs the statement one step: true while it yields a row.
    bool Step();                              // throws DbError
    void Reset();                             // rewinds and clears bindings

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // NULL gives an invalid QVariant; integers qint64, reals double,
    // text QString, blobs QByteArray.
    QVariant Value(int column) const;
    QString Text(int column) const;
    qint64 Integer(int column) const;
    bool IsNull(int column) const;
    // For readers that copy a row as they step, without a QVariant per cell:
    // a text or blob column's bytes (valid until the next Step or Reset), and
    // any other column as a Dataset field reads it as text.
    bool HoldsBytes(int column) const;
    QByteArrayView Bytes(int column) const;
    QString FieldText(int column) const;

    sqlite3_stmt* Handle() const { return m_stmt; }

private:
    [[noreturn]] void Fail(const QString& what) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};
