#pragma once

#include "SqlStatement.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

// A table or column name quoted for SQL text (names cannot be bound).
QString QuoteIdentifier(const QString& name);

// One connection to an encrypted SQLite file; closed when it goes out of scope.
class SqlDatabase {
public:
    enum class Mode { OpenExisting, Create };

    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;
    // A connection opened on one thread may be handed to another.
    SqlDatabase(SqlDatabase&& other) noexcept;
    SqlDatabase& operator=(SqlDatabase&& other) noexcept;

    // Opens and keys the file, then reads the schema once so that a wrong key
    // or a damaged file fails here rather than at the first query. An existing
    // connection is closed first. Never creates a file in OpenExisting mode, and
    // refuses an empty one there.
    void Open(const QString& path, const QByteArray& key, Mode mode = Mode::OpenExisting);  // throws DbError
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    const QString& Path() const { return m_path; }

    void Exec(const QString& sql);                                     // throws DbError
    SqlStatement Prepare(const QString& sql) const;                    // throws DbError
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant ScalarValue(const QString& sql, const SqlParams& params = {}) const;

    bool HasIndexOn(const QString& table, const QString& column) const;

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

// One write transaction on a connection, rolled back unless committed: every
// way out of a write but the commit leaves the file as it was. It takes the
// write lock at once (BEGIN IMMEDIATE), so another program's write is waited
// out for the busy timeout instead of failing halfway, after reads.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlDatabase& db);  // throws DbError
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // Throws DbError; the destructor then rolls back.
    void Commit();

private:
    SqlDatabase& m_db;
    bool m_open = true;
};
