#pragma once

#include "store/HistoryDb.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The study record of one bank as a table that spreadsheet programs open:
// UTF-8 with a byte-order mark (without it they take the Chinese text for
// the local code page), rows ended by CR LF, fields quoted where they hold a
// comma, a quote or a line break. One row per judgement with its session's
// figures beside it; a session without judgements has one row of its own.
// Sessions oldest first. A text that a spreadsheet would run as a formula
// (it begins with =, +, -, @) gets a leading apostrophe: names and chapters
// come from the bank.
QByteArray StudyRecordCsv(const std::vector<HistorySession>& sessions, const std::vector<HistoryAnswer>& answers);

// Writes the bytes whole or leaves the file as it was. Returns why it
// failed, or an empty text.
QString SaveStudyRecordCsv(const QString& path, const QByteArray& bytes);
