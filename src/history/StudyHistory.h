#pragma once

#include "store/HistoryDb.h"

#include <QString>
#include <optional>

class Tdm;

// The study record of the running program: the user's history file, opened
// on first use, the identity of the bank in use, worked out once, and
// whether a failed write has been told already (once a run is enough: the
// practice and the exam go on without the record either way).
class StudyHistory {
public:
    static constexpr const char* FileName = "history.sqlite";

    explicit StudyHistory(QString path) : m_path(std::move(path)) {}

    const QString& Path() const { return m_path; }

    // The record to write to, made with its folder on first use. Throws DbError.
    HistoryDb& ForWriting();
    // The record to read, or nullptr while there is no file yet: reading
    // creates nothing. Throws DbError when the file cannot be read.
    HistoryDb* ForReading();

    // The identity of the bank module has open (BankIdentity), worked out the
    // first time it is asked for that bank file and kept for the run: the
    // program never adds or removes questions. Throws DbError.
    QString BankIdentity(Tdm& module);

    // The warning for a failed write (reason empty: none failed), the first
    // time in this run; none after, as the user has heard of it.
    std::optional<QString> FailureNotice(const QString& reason);

private:
    HistoryDb& Opened(HistoryDb::Mode mode);

    QString m_path;
    HistoryDb m_db;
    QString m_identityPath;
    QString m_identity;
    bool m_failureTold = false;
};
