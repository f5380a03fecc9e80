#include "Tdm.h"

#include "BankKey.h"
#include "DbError.h"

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
    RowLocator(const SqlDatabase& db, const KeyedUpdate& update, KeyMap& keyMap) {
        const QString table = QuoteIdentifier(update.table);
        const QString key = QuoteIdentifier(update.keyField);
        if (db.HasIndexOn(update.table, update.keyField)) {
            m_seek.emplace(db.Prepare(QStringLiteral("select rowid from %1 where %2 = ? order by rowid limit 1")
                                          .arg(table, key)));
            return;
        }
        // Without an index one pass over the keys beats a scan per changed
        // row; the map it yields is kept for the next batch while nothing but
        // our own keyed writes has changed the bank.
        m_map = &keyMap;
        if (keyMap.IsCurrent(db))
            return;
        keyMap.Stamp(db);
        keyMap.Build(db, update.table, update.keyField);
    }

    std::optional<qint64> Find(const QString& key) {
        if (m_map) {
            if (auto it = m_map->first.constFind(key); it != m_map->first.constEnd())
                return *it;
            return std::nullopt;
        }
        if (auto it = m_appended.constFind(key); it != m_appended.constEnd())
            return *it;  // appended earlier in this batch
        m_seek->Reset();
        m_seek->Bind(1, key);
        if (!m_seek->Step())
            return std::nullopt;
        return m_seek->Integer(0);
    }

    bool UsesMap() const { return m_map != nullptr; }

    void Remember(const QString& key, qint64 rowid) {
        if (m_map)
            m_map->first.insert(key, rowid);
        else
            m_appended.insert(key, rowid);
    }

private:
    std::optional<SqlStatement> m_seek;
    KeyMap* m_map = nullptr;
    QHash<QString, qint64> m_appended;
};

// Writes the rows of one batch. Rows usually change the same fields, so one
// statement is kept per field list.
class RowWriter {
public:
    RowWriter(const SqlDatabase& db, const KeyedUpdate& update) : m_db(db), m_update(update) {}

    // Sets the row's fields on the row with that rowid.
    void Update(const KeyedUpdate::Row& row, qint64 rowid) {
        if (row.fields.isEmpty() && row.increments.isEmpty())
            return;
        SqlStatement& statement = Statement(m_updates, row, [this](const QStringList& names, const QStringList& raised) {
            QStringList assignments;
            for (const QString& name : names)
                assignments << QuoteIdentifier(name) + QStringLiteral(" = ?");
            for (const QString& name : raised)
                assignments << QStringLiteral("%1 = coalesce(%1, 0) + ?").arg(QuoteIdentifier(name));
            return QStringLiteral("update %1 set %2 where rowid = ?")
                .arg(QuoteIdentifier(m_update.table), assignments.join(QStringLiteral(", ")));
        });
        const int next = BindValues(statement, row, 1);
        statement.Bind(next, rowid);
        statement.Step();
    }

    // Adds the row under its key; returns its rowid.
    qint64 Insert(const KeyedUpdate::Row& row) {
        SqlStatement& statement = Statement(m_inserts, row, [this](const QStringList& names, const QStringList& raised) {
            QStringList columns{QuoteIdentifier(m_update.keyField)};
            for (const QString& name : names + raised)
                columns << QuoteIdentifier(name);
            const QStringList marks(columns.size(), QStringLiteral("?"));
            return QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(QuoteIdentifier(m_update.table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        });
        statement.Bind(1, row.key);
        BindValues(statement, row, 2);
        statement.Step();
        return sqlite3_last_insert_rowid(m_db.Handle());
    }

private:
    using Statements = std::map<QStringList, SqlStatement>;

    // The statement for the row's fields, assigned then raised, made by
    // `sql` from their names the first time.
    template <typename MakeSql>
    SqlStatement& Statement(Statements& statements, const KeyedUpdate::Row& row, MakeSql sql) {
        QStringList names;
        for (const auto& field : row.fields)
            names << field.first;
        QStringList raised;
        for (const auto& increment : row.increments)
            raised << increment.first;
        const QStringList shape = names + QStringList{QStringLiteral("+")} + raised;
        auto it = statements.find(shape);
        if (it == statements.end())
            it = statements.emplace(shape, m_db.Prepare(sql(names, raised))).first;
        it->second.Reset();
        return it->second;
    }

    // Binds the assigned values, then the amounts, from `index` on; returns the next index.
    static int BindValues(SqlStatement& statement, const KeyedUpdate::Row& row, int index) {
        for (const auto& field : row.fields)
            statement.Bind(index++, field.second);
        for (const auto& increment : row.increments)
            statement.Bind(index++, increment.second);
        return index;
    }

    const SqlDatabase& m_db;
    const KeyedUpdate& m_update;
    Statements m_updates;
    Statements m_inserts;
};

qint64 DataVersion(const SqlDatabase& db) { return db.ScalarValue(QStringLiteral("pragma data_version")).toLongLong(); }
}  // namespace

bool KeyMap::IsCurrent(const SqlDatabase& db) const {
    return stamped && totalChanges == sqlite3_total_changes(db.Handle()) && dataVersion == DataVersion(db);
}

void KeyMap::Build(const SqlDatabase& db, const QString& table, const QString& keyField) {
    first.clear();
    SqlStatement scan = db.Prepare(QStringLiteral("select rowid, %1 from %2 order by rowid")
                                       .arg(QuoteIdentifier(keyField), QuoteIdentifier(table)));
    while (scan.Step()) {
        if (scan.IsNull(1))
            continue;
        const QString value = scan.Text(1);
        if (!first.contains(value))  // the first of equal keys is the one written
            first.insert(value, scan.Integer(0));
    }
}

void KeyMap::Stamp(const SqlDatabase& db) {
    totalChanges = sqlite3_total_changes(db.Handle());
    dataVersion = DataVersion(db);
    stamped = true;
}

Tdm::Tdm() : BankDirectory(QCoreApplication::applicationDirPath()) {}

QString Tdm::BankPath() const {
    if (!BankFile.isEmpty())
        return BankFile;
    return QDir(BankDirectory).filePath(QString::fromLatin1(BankFileName));
}

Tdm::~Tdm() {
    if (m_opening.valid())
        m_opening.wait();
}

void Tdm::BeginConnect() {
    if (m_opening.valid())
        return;
    m_openingPath = BankPath();
    m_opening = std::async(std::launch::async, [path = m_openingPath] {
        SqlDatabase db;
        db.Open(path, BankKey());
        return db;
    });
}

void Tdm::Connect() {
    Qry.Close();
    Tab.Close();
    m_keyMaps.clear();
    m_preparing.clear();
    if (m_opening.valid()) {
        std::future<SqlDatabase> opening = std::move(m_opening);
        if (m_openingPath == BankPath()) {
            DB = opening.get();  // rethrows the worker's DbError
            return;
        }
        try {
            opening.get();  // opened for a folder no longer wanted
        } catch (const DbError&) {
        }
    }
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

SqlStatement Tdm::PrepareQuery(const QString& sql, const SqlParams& params) {
    Qry.Close();
    SqlStatement statement = DB.Prepare(sql);
    statement.Bind(params);
    return statement;
}

void Tdm::UpdateInTransaction(const KeyedUpdate& update, int* failedRow) {
    // Maps of other tables stay good through this batch only if they were
    // good before it: it writes nothing of theirs.
    std::vector<KeyMap*> unaffected;
    for (auto& [name, map] : m_keyMaps)
        if (name.first != update.table && map.IsCurrent(DB))
            unaffected.push_back(&map);
    KeyMap& keyMap = KeyMapFor(update.table, update.keyField);
    const qint64 versionBefore = DataVersion(DB);
    bool mapUsed = false;
    // The write lock is taken at once: a deferred transaction would read
    // first and then fail outright when it cannot upgrade its lock.
    SqlTransaction transaction(DB);
    int current = 0;
    try {
        {
            RowLocator locator(DB, update, keyMap);
            mapUsed = locator.UsesMap();
            RowWriter writer(DB, update);
            for (const auto& row : update.rows) {
                current = int(&row - update.rows.data());
                if (const auto rowid = locator.Find(row.key))
                    writer.Update(row, *rowid);
                else if (update.appendMissing)
                    locator.Remember(row.key, writer.Insert(row));
            }
        }  // the statements end before the commit
        current = int(update.rows.size());
        transaction.Commit();
    } catch (const DbError&) {
        m_keyMaps.clear();  // rows appended and then rolled back may be in a map
        if (failedRow)
            *failedRow = current;
        throw;  // the transaction rolls back on the way out
    }
    KeepKeyMaps(update, keyMap, mapUsed, unaffected, versionBefore);
}

KeyMap& Tdm::KeyMapFor(const QString& table, const QString& keyField) {
    KeyMap& keyMap = m_keyMaps[{table, keyField}];
    if (auto prepared = m_preparing.find({table, keyField}); prepared != m_preparing.end()) {
        try {
            keyMap = prepared->second.get();  // checked like any kept map before use
        } catch (...) {
            // The batch maps the keys itself.
        }
        m_preparing.erase(prepared);
    }
    return keyMap;
}

void Tdm::KeepKeyMaps(const KeyedUpdate& update, KeyMap& keyMap, bool mapUsed, const std::vector<KeyMap*>& unaffected,
                      qint64 versionBefore) {
    if (DataVersion(DB) != versionBefore) {
        m_keyMaps.clear();  // another connection wrote meanwhile: no map can be trusted
        return;
    }
    // Other maps of this table (another key field) do not know the rows appended now.
    for (auto it = m_keyMaps.begin(); it != m_keyMaps.end();) {
        if (it->first.first == update.table && &it->second != &keyMap)
            it = m_keyMaps.erase(it);
        else
            ++it;
    }
    // A batch that rewrites keys makes any map of this table wrong.
    bool keysChange = false;
    for (const auto& row : update.rows)
        for (const auto& field : row.fields)
            keysChange = keysChange || field.first.compare(update.keyField, Qt::CaseInsensitive) == 0;
    if (keysChange)
        m_keyMaps.erase({update.table, update.keyField});
    else if (mapUsed)
        keyMap.Stamp(DB);
    for (KeyMap* map : unaffected)
        map->Stamp(DB);
}

void Tdm::PrepareKeyMap(const QString& table, const QString& keyField) {
    try {
        if (!DB.IsOpen() || DB.HasIndexOn(table, keyField))
            return;
        // Whatever this connection or another writes from now on moves these
        // counters, so a map stamped with them is never trusted past a change.
        KeyMap stamped;
        stamped.Stamp(DB);
        m_preparing[{table, keyField}] =
            std::async(std::launch::async, [path = DB.Path(), table, keyField, map = std::move(stamped)]() mutable {
                SqlDatabase db;
                db.Open(path, BankKey());
                map.Build(db, table, keyField);
                return map;
            });
    } catch (const DbError&) {
    }
}

bool Tdm::PreparingKeyMap() const {
    for (const auto& [name, preparing] : m_preparing)
        if (preparing.valid() && preparing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return true;
    return false;
}
