#pragma once

#include "Dataset.h"
#include "KeyedUpdate.h"
#include "SqlDatabase.h"

#include <QHash>
#include <QString>
#include <future>
#include <map>
#include <vector>

// Where each key of a table without an index on it first occurs. Kept only
// while the bank's change counters say no one else (another connection, or a
// statement of ours outside the keyed writes) has written since.
struct KeyMap {
    QHash<QString, qint64> first;  // key -> rowid of its first row
    bool stamped = false;
    // Counters of the connection the map is for, as they were when the
    // pass over the keys began.
    int totalChanges = 0;
    qint64 dataVersion = 0;

    bool IsCurrent(const SqlDatabase& db) const;
    void Stamp(const SqlDatabase& db);
    // Fills first from one pass over the table.
    void Build(const SqlDatabase& db, const QString& table, const QString& keyField);
};

// The data module: the one connection and the two shared datasets every
// operation uses in turn. Engines receive a Tdm; windows reach the global dm.
class Tdm {
public:
    static constexpr const char* BankFileName = "QuestionDB.dll";

    Tdm();
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    SqlDatabase DB;
    Dataset Qry;
    Dataset Tab;

    // The folder the bank is read from: the executable's folder unless a test
    // points it elsewhere. The current directory never counts.
    QString BankDirectory;
    // A bank file chosen at start-up (named on the command line, or the
    // user's own copy of the shipped bank); when set it is opened instead of
    // the one in BankDirectory.
    QString BankFile;
    QString BankPath() const;

    // Drops any connection, then opens and keys the bank. Throws DbError with
    // a text fit to show the user.
    void Connect();

    // Starts opening the bank on a worker thread: deriving the key from the
    // passphrase is most of a start-up's work, and the windows can be built
    // meanwhile. The next Connect() waits for it and takes its connection,
    // or throws its error.
    void BeginConnect();

    void OpenTable(const QString& table);                                // throws DbError
    // maxRows >= 0 reads no more than that many rows (see Dataset::Open).
    void OpenQuery(const QString& sql, const SqlParams& params = {}, int maxRows = -1);  // throws DbError
    // A read for a caller that copies each row as it steps, such as a loader
    // filling a question list: the rows are never held a second time in Qry,
    // which is closed here so that no earlier result stays resident either.
    SqlStatement PrepareQuery(const QString& sql, const SqlParams& params = {});  // throws DbError

    // All rows or none: on any failure the batch is rolled back and the error
    // is rethrown. Each row costs one keyed write, never a table scan: rows
    // are found through an index on the key where the table has one, else
    // through one pass that maps every key to its rowid, kept for the next
    // batch while nothing else has written to the bank. When failedRow is
    // given, a failure sets it to the index of the row being written, or to
    // the row count when the commit failed, so a caller can tell how far the
    // batch got before it was undone.
    void UpdateInTransaction(const KeyedUpdate& update, int* failedRow = nullptr);  // throws DbError

    // On a table without an index on keyField, maps its keys on a worker
    // thread (over a connection of its own) so that the first keyed batch
    // need not. Does nothing where there is an index; any failure only means
    // the first batch maps the keys itself.
    void PrepareKeyMap(const QString& table, const QString& keyField);
    // True while a map PrepareKeyMap started is still being built.
    bool PreparingKeyMap() const;

private:
    // The kept map for a key, taking over one PrepareKeyMap has finished.
    KeyMap& KeyMapFor(const QString& table, const QString& keyField);
    // After a committed batch: which kept maps are still good.
    void KeepKeyMaps(const KeyedUpdate& update, KeyMap& keyMap, bool mapUsed, const std::vector<KeyMap*>& unaffected,
                     qint64 versionBefore);

    std::future<SqlDatabase> m_opening;  // started by BeginConnect
    std::map<std::pair<QString, QString>, KeyMap> m_keyMaps;  // (table, key field) -> map
    std::map<std::pair<QString, QString>, std::future<KeyMap>> m_preparing;
    QString m_openingPath;
};

extern Tdm* dm;
