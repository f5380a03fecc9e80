/*
 * Wraps one SQLite prepared statement. The constructor compiles the SQL on a connection, the Bind
 * methods fill its placeholders by position or by name, Step runs it one row at a time, and the
 * column readers turn the current row's cells into Qt values. Each SQLite failure becomes a
 * DbError through Fail, which uses SQLite's own message unless given one. The connection pointer
 * is used only for those messages. Moving hands the statement handle over and leaves the source
 * empty, so only one object finalises it.
 */
#include "SqlStatement.h"

#include "DbError.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3* db, const QString& sql) : m_db(db) {
    if (!db)
        throw DbError(QStringLiteral("数据库未连接"));
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        // Finalising a null handle does nothing, so this holds whatever SQLite left in m_stmt.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(message);
    }
    if (!m_stmt)  // only whitespace or a comment
        throw DbError(QStringLiteral("空的SQL语句"));
}

// A moved-from statement holds null here, which sqlite3_finalize ignores.
SqlStatement::~SqlStatement() { sqlite3_finalize(m_stmt); }

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt) {
    other.m_stmt = nullptr;
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        // The statement held until now is finalised before this one takes over the other's handle.
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

void SqlStatement::Fail(const QString& what) const {
    throw DbError(what.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_db)) : what);
}

void SqlStatement::Bind(int index, const QVariant& value) {
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        // Bool binds as integer 0 or 1. Any type not listed, QString included, binds as the UTF-8
        // of its toString.
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array is gone once
            // this case ends.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        Fail({});
}

void SqlStatement::BindText(int index, QStringView text) {
    // A null QString has no data; SQLite would store NULL for it.
    static const char16_t empty = 0;
    const void* data = text.isNull() ? &empty : static_cast<const void*>(text.utf16());
    // The size is in bytes, so the UTF-16 length is doubled; SQLite copies the text because the
    // view's storage is not its own.
    if (sqlite3_bind_text16(m_stmt, index, data, int(text.size() * 2), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail({});
}

void SqlStatement::BindInteger(int index, qint64 value) {
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        Fail({});
}

void SqlStatement::Bind(const SqlParams& params) {
    // Parameters are numbered from 1 in SQL order. For "where a = ? and b = :k and c = ?" with
    // positional {x, y} and k = z, index 1 gets x, 2 gets z and 3 gets y. Surplus positional or
    // named values are not checked.
    const int count = sqlite3_bind_parameter_count(m_stmt);
    int nextPositional = 0;
    for (int i = 1; i <= count; ++i) {
        const char* rawName = sqlite3_bind_parameter_name(m_stmt, i);
        // A plain "?" has no name; "?NNN" names start with '?', so both take the positional values
        // in order.
        const bool positional = !rawName || rawName[0] == '?';
        if (positional) {
            if (nextPositional >= params.positional.size())
                Fail(QStringLiteral("SQL参数缺少值：第%1个").arg(i));
            Bind(i, params.positional.at(nextPositional++));
            continue;
        }
        // Drops the leading sign (':', '@' or '$') so the name matches the key as given; the first
        // entry with that name wins.
        const QString name = QString::fromUtf8(rawName + 1);
        bool found = false;
        for (const auto& [key, value] : params.named) {
            if (key == name) {
                Bind(i, value);
                found = true;
                break;
            }
        }
        if (!found)
            Fail(QStringLiteral("SQL参数缺少值：%1").arg(name));
    }
}

bool SqlStatement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other result, busy or a constraint failure among them, throws.
    Fail({});
}

void SqlStatement::Reset() {
    sqlite3_reset(m_stmt);
    // Without this, a parameter not bound again would keep the previous row's value; cleared ones
    // read as NULL.
    sqlite3_clear_bindings(m_stmt);
}

int SqlStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

QString SqlStatement::ColumnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant SqlStatement::Value(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(Text(column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, column);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant();
    }
}

QString SqlStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // A NULL cell gives a null QString. The byte length is passed, so text with embedded zero
    // bytes is read whole.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)) : QString();
}

// A NULL cell reads as 0 here; IsNull tells the two apart.
qint64 SqlStatement::Integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

bool SqlStatement::IsNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool SqlStatement::HoldsBytes(int column) const {
    const int type = sqlite3_column_type(m_stmt, column);
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

QByteArrayView SqlStatement::Bytes(int column) const {
    // Asked for text, SQLite hands a blob's bytes over unchanged.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(bytes, bytes ? sqlite3_column_bytes(m_stmt, column) : 0);
}

QString SqlStatement::FieldText(int column) const {
    // The same rules as Field::AsString, so a record reads what the shared
    // query would have read.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        // Fifteen significant digits, so 0.1 prints as "0.1" rather than a long binary expansion.
        return QString::number(sqlite3_column_double(m_stmt, column), 'g', 15);
    default:
        // Text and blob cells are decoded as UTF-8 from their raw bytes.
        return QString::fromUtf8(Bytes(column));
    }
}
