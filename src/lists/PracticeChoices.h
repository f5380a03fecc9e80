#pragma once

#include <QStringList>

class Tdm;

// What the three practice starters offer to choose from, each read with one
// query when the window shows or the list drops down. All throw DbError when
// the bank cannot be read.

// The practice banks, one name each: a name under two kinds of bank keeps
// the place of its first kind (the list is ordered by kind).
QStringList PracticeBankNames(Tdm& module);

// The chapters of the category practice, ordered by subject; a chapter kept
// under two subjects is offered under each.
QStringList CategoryNames(Tdm& module);

// The chapters of the practice banks, for the review's chapter list,
// ordered by kind of bank.
QStringList ReviewChapterNames(Tdm& module);
