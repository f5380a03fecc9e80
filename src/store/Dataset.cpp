/*
 * Runs a query once and copies every row it returns into one row-major vector of QVariant, so the
 * row count is known at once and the cursor moves by index. Column names go into two lookups: a
 * hash by exact spelling that is tried first, and a lower-cased one as the fallback. A Field
 * points into that vector, so it is only good until the dataset is closed or opened again.
 */
#include "Dataset.h"

#include <atomic>

#include "DbError.h"
#include "SqlDatabase.h"

void Dataset::Open(const SqlDatabase& db, const QString& sql, const SqlParams& params, int maxRows) {
    // Closing first means that a failed open leaves an empty, inactive dataset rather than the
    // previous result.
    Close();
    SqlStatement statement = db.Prepare(sql);
    statement.Bind(params);
    const int columns = statement.ColumnCount();
    for (int c = 0; c < columns; ++c) {
        const QString name = statement.ColumnName(c);
        m_columns << name;
        // The first of two columns with one name wins, as a lookup by name would find it.
        if (!m_columnIndex.contains(name.toLower()))
            m_columnIndex.insert(name.toLower(), c);
        // A spelling goes in only when it points to the column the case-insensitive lookup picks,
        // so the two lookups never disagree. With columns Name and NAME, both names find column 0.
        if (!m_exactIndex.contains(name) && m_columnIndex.value(name.toLower()) == c)
            m_exactIndex.insert(name, c);
    }
    int rows = 0;
    try {
        // The limit is checked before Step, so the row after the limit is never read; a maxRows of
        // 0 reads none.
        while ((maxRows < 0 || rows < maxRows) && statement.Step()) {
            for (int c = 0; c < columns; ++c)
                m_cells.push_back(statement.Value(c));
            ++rows;
        }
    } catch (...) {
        // A failure partway through the read drops what was read so far, then the error goes on.
        Close();
        throw;
    }
    // The counter is shared by every Dataset, so ids start at 1 and 0 is left to mean closed.
    static std::atomic<quint64> openings{0};
    m_openId = ++openings;
    m_rowCount = rows;
    m_current = 0;
    m_active = true;
}

void Dataset::Close() {
    m_active = false;
    m_columns.clear();
    m_columnIndex.clear();
    m_exactIndex.clear();
    m_openId = 0;
    m_cells.clear();
    m_rowCount = 0;
    m_current = 0;
}

void Dataset::SetRecNo(int rowNumber) {
    if (rowNumber < 1 || rowNumber > m_rowCount)
        throw DbError(QStringLiteral("记录号超出范围：%1").arg(rowNumber));
    m_current = rowNumber - 1;
}

int Dataset::ColumnIndex(const QString& name) const {
    // Callers nearly always spell a name as the table does: that costs no lowering.
    if (const auto it = m_exactIndex.constFind(name); it != m_exactIndex.constEnd())
        return *it;
    return m_columnIndex.value(name.toLower(), -1);
}

bool Dataset::HasField(const QString& name) const { return ColumnIndex(name) >= 0; }

int Dataset::FieldIndex(const QString& name) const {
    const int column = ColumnIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("字段不存在：%1").arg(name));
    return column;
}

Field Dataset::FieldAt(int column) const {
    if (Eof())
        return Field(m_columns[column], nullptr);
    // Row r, column c lies at r * columnCount + c; e.g. row 2 of a three-column result starts at
    // cell 6.
    return Field(m_columns[column], &m_cells[size_t(m_current) * size_t(m_columns.size()) + size_t(column)]);
}

Field Dataset::FieldByName(const QString& name) const {
    const int column = FieldIndex(name);
    // The name is checked before Eof, so an unknown field throws on an empty result too.
    if (Eof())
        return Field(name, nullptr);
    return Field(name, &m_cells[size_t(m_current) * size_t(m_columns.size()) + size_t(column)]);
}

QString Field::AsString() const {
    if (IsNull())
        return QString();
    if (m_value->typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value->toByteArray());
    if (m_value->typeId() == QMetaType::Double)
        return QString::number(m_value->toDouble(), 'g', 15);
    return m_value->toString();
}

qint64 Field::AsInteger() const {
    if (IsNull())
        return 0;
    switch (m_value->typeId()) {
    case QMetaType::LongLong:
        return m_value->toLongLong();
    case QMetaType::Double:
        // A real is truncated toward zero: 2.9 gives 2.
        return qint64(m_value->toDouble());
    default: {
        bool ok = false;
        // The text is trimmed first, so " 12 " reads as 12. Empty or other text throws, while null
        // reads 0.
        const qint64 value = AsString().trimmed().toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("字段%1的值“%2”不是有效的整数").arg(m_name, AsString()));
        return value;
    }
    }
}

QByteArray Field::AsBytes() const {
    if (IsNull())
        return QByteArray();
    if (m_value->typeId() == QMetaType::QByteArray)
        return m_value->toByteArray();
    return AsString().toUtf8();
}

bool Field::IsNull() const { return !m_value || !m_value->isValid(); }
