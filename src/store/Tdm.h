#pragma once

#include "Dataset.h"
#include "KeyedUpdate.h"
#include "SqlDatabase.h"

#include <QString>

// The data module: the one connection and the two shared datasets every
// operation uses in turn. Engines receive a Tdm; windows reach the global dm.
class Tdm {
public:
    static constexpr const char* BankFileName = "QuestionDB.dll";

    Tdm();

    SqlDatabase DB;
    Dataset Qry;
    Dataset Tab;

    // The folder the bank is read from: the executable's folder unless a test
    // points it elsewhere. The current directory never counts.
    QString BankDirectory;
    QString BankPath() const;

    // Drops any connection, then opens and keys the bank. Throws DbError with
    // a text fit to show the user.
    void Connect();

    void OpenTable(const QString& table);                                // throws DbError
    // maxRows >= 0 reads no more than that many rows (see Dataset::Open).
    void OpenQuery(const QString& sql, const SqlParams& params = {}, int maxRows = -1);  // throws DbError

    // All rows or none: on any failure the batch is rolled back and the error
    // is rethrown. Each row costs one keyed write, never a table scan: rows
    // are found through an index on the key where the table has one, else
    // through one pass that maps every key to its rowid. When failedRow is
    // given, a failure sets it to the index of the row being written, or to
    // the row count when the commit failed, so a caller can tell how far the
    // batch got before it was undone.
    void UpdateInTransaction(const KeyedUpdate& update, int* failedRow = nullptr);  // throws DbError
};

extern Tdm* dm;

// Opens the bank for the program; on failure shows the data layer's message
// in a warning box and returns false.
bool OpenQuestionBank(Tdm& module);
