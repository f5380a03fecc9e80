#include "Tdm.h"

#include "BankKey.h"
#include "DbError.h"
#include "common/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSet>
#include <map>
#include <optional>
#include <sqlite3.h>

Tdm* dm = nullptr;

namespace {
// Finds the rowid of the first row with a given key.
class RowLocator {
public:
    RowLocator(const SqlDatabase& db, const KeyedUpdate& update) {
        const QString table = QuoteIdentifier(update.table);
        const QString key = QuoteIdentifier(update.keyField);
        if (db.HasIndexOn(update.table, update.keyField)) {
            m_seek.emplace(db.Prepare(QStringLiteral("select rowid from %1 where %2 = ? order by rowid limit 1")
                                          .arg(table, key)));
            return;
        }
        // Without an index one pass over the keys beats a scan per changed row.
        QSet<QString> wanted;
        for (const auto& row : update.rows)
            wanted.insert(row.key);
        SqlStatement scan = db.Prepare(QStringLiteral("select rowid, %1 from %2 order by rowid").arg(key, table));
        while (scan.Step()) {
            if (scan.IsNull(1))
                continue;
            const QString value = scan.Text(1);
            if (wanted.contains(value) && !m_rowids.contains(value))
                m_rowids.insert(value, scan.Integer(0));
        }
    }

    std::optional<qint64> Find(const QString& key) {
        if (m_seek) {
            if (auto it = m_rowids.constFind(key); it != m_rowids.constEnd())
                return *it;  // appended earlier in this batch
            m_seek->Reset();
            m_seek->Bind(1, key);
            if (!m_seek->Step())
                return std::nullopt;
            return m_seek->Integer(0);
        }
        if (auto it = m_rowids.constFind(key); it != m_rowids.constEnd())
            return *it;
        return std::nullopt;
    }

    void Remember(const QString& key, qint64 rowid) { m_rowids.insert(key, rowid); }

private:
    std::optional<SqlStatement> m_seek;
    QHash<QString, qint64> m_rowids;
};
}  // namespace

Tdm::Tdm() : BankDirectory(QCoreApplication::applicationDirPath()) {}

QString Tdm::BankPath() const {
    return QDir(BankDirectory).filePath(QString::fromLatin1(BankFileName));
}

void Tdm::Connect() {
    Qry.Close();
    Tab.Close();
    DB.Open(BankPath(), BankKey());
}

void Tdm::OpenTable(const QString& table) {
    Tab.Close();
    Tab.Open(DB, QStringLiteral("select * from %1").arg(QuoteIdentifier(table)));
}

void Tdm::OpenQuery(const QString& sql, const SqlParams& params, int maxRows) {
    Qry.Close();
    Qry.Open(DB, sql, params, maxRows);
}

void Tdm::UpdateInTransaction(const KeyedUpdate& update, int* failedRow) {
    DB.Exec(QStringLiteral("begin"));
    int current = 0;
    try {
        RowLocator locator(DB, update);
        const QString table = QuoteIdentifier(update.table);
        // Rows usually change the same fields, so statements are kept per field list.
        std::map<QStringList, SqlStatement> updates;
        std::map<QStringList, SqlStatement> inserts;
        for (const auto& row : update.rows) {
            current = int(&row - update.rows.data());
            QStringList names;
            for (const auto& field : row.fields)
                names << field.first;
            QStringList raised;
            for (const auto& increment : row.increments)
                raised << increment.first;
            // Statements are keyed by the fields they set: assigned, then raised.
            const QStringList shape = names + QStringList{QStringLiteral("+")} + raised;
            if (const auto rowid = locator.Find(row.key)) {
                if (names.isEmpty() && raised.isEmpty())
                    continue;
                auto it = updates.find(shape);
                if (it == updates.end()) {
                    QStringList assignments;
                    for (const QString& name : names)
                        assignments << QuoteIdentifier(name) + QStringLiteral(" = ?");
                    for (const QString& name : raised)
                        assignments << QStringLiteral("%1 = coalesce(%1, 0) + ?").arg(QuoteIdentifier(name));
                    it = updates.emplace(shape, DB.Prepare(QStringLiteral("update %1 set %2 where rowid = ?")
                                                               .arg(table, assignments.join(QStringLiteral(", ")))))
                             .first;
                }
                SqlStatement& statement = it->second;
                statement.Reset();
                int index = 1;
                for (const auto& field : row.fields)
                    statement.Bind(index++, field.second);
                for (const auto& increment : row.increments)
                    statement.Bind(index++, increment.second);
                statement.Bind(index, *rowid);
                statement.Step();
            } else if (update.appendMissing) {
                auto it = inserts.find(shape);
                if (it == inserts.end()) {
                    QStringList columns{QuoteIdentifier(update.keyField)};
                    for (const QString& name : names + raised)
                        columns << QuoteIdentifier(name);
                    QStringList marks(columns.size(), QStringLiteral("?"));
                    it = inserts.emplace(shape, DB.Prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                                               .arg(table, columns.join(QStringLiteral(", ")),
                                                                    marks.join(QStringLiteral(", ")))))
                             .first;
                }
                SqlStatement& statement = it->second;
                statement.Reset();
                statement.Bind(1, row.key);
                int index = 2;
                for (const auto& field : row.fields)
                    statement.Bind(index++, field.second);
                for (const auto& increment : row.increments)
                    statement.Bind(index++, increment.second);
                statement.Step();
                locator.Remember(row.key, sqlite3_last_insert_rowid(DB.Handle()));
            }
        }
        updates.clear();
        inserts.clear();
        current = int(update.rows.size());
        DB.Exec(QStringLiteral("commit"));
    } catch (const DbError&) {
        if (failedRow)
            *failedRow = current;
        try {
            DB.Exec(QStringLiteral("rollback"));
        } catch (const DbError&) {
            // SQLite may already have rolled back on its own (a full disk, say).
        }
        throw;
    }
}

bool OpenQuestionBank(Tdm& module) {
    try {
        module.Connect();
        return true;
    } catch (const DbError& e) {
        Messages().Warning(e.Message());
        return false;
    }
}
