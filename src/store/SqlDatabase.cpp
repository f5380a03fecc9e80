#include "SqlDatabase.h"

#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <utility>


QString QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

SqlDatabase::~SqlDatabase() { Close(); }

SqlDatabase::SqlDatabase(SqlDatabase&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path)) {}

SqlDatabase& SqlDatabase::operator=(SqlDatabase&& other) noexcept {
    if (this != &other) {
        Close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void SqlDatabase::Close() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

void SqlDatabase::Open(const QString& path, const QByteArray& key, Mode mode) {
    Close();
    if (mode == Mode::OpenExisting && !QFileInfo(path).isFile())
        throw DbError(QStringLiteral("题库文件不存在：%1").arg(QDir::toNativeSeparators(path)));
    // SQLite opens an empty file as a new database without a single table,
    // and the program would start on a bank with nothing in it.
    if (mode == Mode::OpenExisting && QFileInfo(path).size() == 0)
        throw DbError(QStringLiteral("题库文件是空的：%1").arg(QDir::toNativeSeparators(path)));

    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const QByteArray nativePath = QFile::encodeName(path);
    if (sqlite3_open_v2(nativePath.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("无法打开题库文件：%1（%2）").arg(QDir::toNativeSeparators(path), message));
    }
    m_db = db;
    m_path = path;
    try {
        // An empty key means a plain, unencrypted file.
        if (!key.isEmpty() && sqlite3_key(m_db, key.constData(), int(key.size())) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_busy_timeout(m_db, 2000);
        // Reading the schema forces the first page to be decrypted and checked.
        ScalarValue(QStringLiteral("select count(*) from sqlite_master"));
    } catch (const DbError& e) {
        Close();
        throw DbError(QStringLiteral("题库文件已损坏或不是本程序的题库：%1（%2）")
                          .arg(QDir::toNativeSeparators(path), e.Message()));
    }
}

void SqlDatabase::Exec(const QString& sql) {
    if (!m_db)
        throw DbError(QStringLiteral("数据库未连接"));
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw DbError(message);
    }
}

SqlStatement SqlDatabase::Prepare(const QString& sql) const { return SqlStatement(m_db, sql); }

QVariant SqlDatabase::ScalarValue(const QString& sql, const SqlParams& params) const {
    SqlStatement statement = Prepare(sql);
    statement.Bind(params);
    return statement.Step() ? statement.Value(0) : QVariant();
}

bool SqlDatabase::HasIndexOn(const QString& table, const QString& column) const {
    // An index (declared or from a UNIQUE constraint) whose first column is
    // the key lets a keyed lookup seek instead of scanning.
    SqlStatement indexes = Prepare(QStringLiteral("PRAGMA index_list(%1)").arg(QuoteIdentifier(table)));
    QStringList names;
    const int nameColumn = 1;
    while (indexes.Step())
        names << indexes.Text(nameColumn);
    for (const QString& name : names) {
        SqlStatement info = Prepare(QStringLiteral("PRAGMA index_info(%1)").arg(QuoteIdentifier(name)));
        // Rows come in index column order; the first row's seqno is 0.
        if (info.Step() && info.Integer(0) == 0 &&
            info.Text(2).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

SqlTransaction::SqlTransaction(SqlDatabase& db) : m_db(db) { m_db.Exec(QStringLiteral("begin immediate")); }

SqlTransaction::~SqlTransaction() {
    if (!m_open)
        return;
    try {
        m_db.Exec(QStringLiteral("rollback"));
    } catch (const DbError&) {
        // SQLite may have rolled back on its own already (a full disk, say).
    }
}

void SqlTransaction::Commit() {
    m_db.Exec(QStringLiteral("commit"));
    m_open = false;
}
