#pragma once

#include <QStringList>

class SqlDatabase;

// The indexes a bank is built with: the key indexes, and one for each
// filter of the practice loaders (a practice bank and its question type,
// the chapter, the picture questions, the wrong count), so that
// opening a practice on a large bank seeks instead of reading every row.
//
// The loaders' statements have no ORDER BY: their questions come in the
// order the rows were stored, and must come in that order from a bank
// made elsewhere without these indexes too. So the planner is told that the
// filter indexes serve equality lookups only ("unordered" in sqlite_stat1):
// an equality lookup returns its rows in stored order, while a range or a
// sort through one of them would reorder the questions. Every loader
// condition that an index serves is an equality on all of its columns.
namespace BankIndexes {

const QStringList& FilterIndexNames();
// After the rows are in: indexes are cheaper to build at the end.
void Create(SqlDatabase& db);  // throws DbError

}  // namespace BankIndexes
