#pragma once

#include "SqlDatabase.h"

#include <QString>
#include <optional>
#include <vector>

// One practice or exam as the study record keeps it. Times are seconds since
// the epoch (UTC).
struct HistorySession {
    qint64 id = 0;  // 0 until the session is first written
    QString bank;   // the identity of the bank it was taken on
    QString kind;   // "bank", "category", "review" or "exam"
    QString name;
    qint64 startedAt = 0;
    qint64 endedAt = 0;
    int questions = 0;
    int answered = 0;
    int right = 0;
    // Exams only.
    std::optional<double> score;
    std::optional<double> fullScore;  // the paper's full marks; none in records of schema 1
    QString grade;
    std::optional<int> secondsUsed;
    std::optional<int> singleCount;
    std::optional<int> multipleCount;
    std::optional<int> judgeCount;
};

// One judgement of one question.
struct HistoryAnswer {
    qint64 sessionId = 0;  // filled when read back
    QString titleId;
    QString chapter;
    QString type;
    QString answer;
    bool right = false;
    qint64 judgedAt = 0;
};

// The user's study record: a plain SQLite file of his own, beside none of the
// banks, holding every practice and exam and each judgement made in them for
// any number of banks, told apart by the bank's identity. Written in WAL mode,
// each write one transaction; the schema carries its version and is brought
// up to date step by step when an older file is opened.
class HistoryDb {
public:
    static constexpr int SchemaVersion = 2;

    enum class Mode { OpenExisting, Create };
    // Opens the file and migrates its schema. Create makes the folder and the
    // file when missing. Throws DbError, also for a file written by a newer
    // program (its schema is not this program's to change).
    void Open(const QString& path, Mode mode);
    void Close() { m_db.Close(); }
    bool IsOpen() const { return m_db.IsOpen(); }
    const QString& Path() const { return m_db.Path(); }
    int Version() const;

    // Adds the session when its id is 0, else rewrites its row, and appends
    // the answers under it, all in one transaction. The id is set only once
    // the transaction has committed. Throws DbError; nothing is kept then.
    void Write(HistorySession& session, const std::vector<HistoryAnswer>& answers);

    // What one bank's record holds. Sessions newest first (at most limit
    // when limit >= 0); answers in the order they were written.
    std::vector<HistorySession> Sessions(const QString& bank, int limit = -1) const;
    std::vector<HistoryAnswer> Answers(const QString& bank) const;

    struct ChapterTally {
        QString chapter;
        int judged = 0;  // judgements
        int right = 0;   // of them right
        int seen = 0;    // distinct questions judged
    };
    std::vector<ChapterTally> ChapterTallies(const QString& bank) const;

    struct AnswerTotals {
        int questions = 0;  // distinct questions judged
        int judged = 0;
        int right = 0;
    };
    AnswerTotals Totals(const QString& bank) const;

    // For tests that build an older file or look inside.
    SqlDatabase& Database() { return m_db; }

private:
    void Migrate();

    SqlDatabase m_db;
};
