/*
 * Keeps the study record in a SQLite file of its own. The sessions table holds one row per
 * practice or exam, and the answers table holds one row per judgement, tied to its session by id.
 * Open creates or opens the file, switches it to WAL and brings its schema up to date through
 * numbered steps; the stored user_version counts the steps taken. Write saves a session and its
 * new answers in one transaction, updating the session row when it already has an id. The read
 * methods select by bank, joining answers to their sessions.
 */
#include "HistoryDb.h"

#include "DbError.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Each step takes a file of the version before it to the next; a new file
// runs them all. A step is never changed once released: a change is a new step.
const char* const kMigrationSteps[] = {
    // 1: the sessions and each judgement made in them.
    "create table sessions("
    "  id integer primary key,"
    "  bank text not null,"
    "  kind text not null,"
    "  name text not null default '',"
    "  started_at integer not null,"
    "  ended_at integer not null,"
    "  questions integer not null default 0,"
    "  answered integer not null default 0,"
    "  right_count integer not null default 0,"
    "  score real,"
    "  grade text not null default '',"
    "  seconds_used integer,"
    "  single_count integer,"
    "  multiple_count integer,"
    "  judge_count integer);"
    "create index sessions_by_bank on sessions(bank, ended_at);"
    "create table answers("
    "  id integer primary key,"
    "  session_id integer not null references sessions(id),"
    "  title_id text not null,"
    "  chapter text not null default '',"
    "  type text not null default '',"
    "  answer text not null default '',"
    "  is_right integer not null,"
    "  judged_at integer not null);"
    "create index answers_by_session on answers(session_id);",
    // 2: the full marks of an exam's paper, so that a chart's scale fits
    // papers of any size. Older exams have none.
    "alter table sessions add column full_score real;",
};
// The schema version is the number of steps, so adding a step raises it, and a mismatch fails to
// compile.
static_assert(std::size(kMigrationSteps) == HistoryDb::SchemaVersion);

// One column list serves both the select and the insert, in placeholder order; the insert drops
// the leading "id, " with mid(4).
const QString kSessionColumns = QStringLiteral(
    "id, bank, kind, name, started_at, ended_at, questions, answered, right_count, score, full_score, grade, "
    "seconds_used, single_count, multiple_count, judge_count");

// An absent value binds an invalid QVariant; integers are widened to qint64.
void BindOptional(SqlStatement& statement, int index, const std::optional<double>& value) {
    statement.Bind(index, value ? QVariant(*value) : QVariant());
}

void BindOptional(SqlStatement& statement, int index, const std::optional<int>& value) {
    statement.Bind(index, value ? QVariant(qint64(*value)) : QVariant());
}

// Reads NULL back as nullopt, the inverse of BindOptional.
std::optional<double> OptionalReal(const SqlStatement& statement, int column) {
    if (statement.IsNull(column))
        return std::nullopt;
    return statement.Value(column).toDouble();
}

std::optional<int> OptionalInt(const SqlStatement& statement, int column) {
    if (statement.IsNull(column))
        return std::nullopt;
    return int(statement.Integer(column));
}

// Binds the session's fields from the second placeholder on (the first is the
// id in an update, the bank in an insert).
void BindSessionFields(SqlStatement& statement, const HistorySession& session) {
    // Placeholders 2 to 15 follow kSessionColumns from kind to judge_count; the update and insert
    // statements in Write number their columns the same way.
    statement.BindText(2, session.kind);
    statement.BindText(3, session.name);
    statement.BindInteger(4, session.startedAt);
    statement.BindInteger(5, session.endedAt);
    statement.BindInteger(6, session.questions);
    statement.BindInteger(7, session.answered);
    statement.BindInteger(8, session.right);
    BindOptional(statement, 9, session.score);
    BindOptional(statement, 10, session.fullScore);
    statement.BindText(11, session.grade);
    BindOptional(statement, 12, session.secondsUsed);
    BindOptional(statement, 13, session.singleCount);
    BindOptional(statement, 14, session.multipleCount);
    BindOptional(statement, 15, session.judgeCount);
}

}  // namespace

void HistoryDb::Open(const QString& path, Mode mode) {
    Close();
    // OpenExisting refuses a path that is not a file before any open is tried; Create makes the
    // folder first.
    if (mode == Mode::OpenExisting && !QFileInfo(path).isFile())
        throw DbError(QStringLiteral("学习记录文件不存在：%1").arg(QDir::toNativeSeparators(path)));
    if (mode == Mode::Create && !QDir().mkpath(QFileInfo(path).absolutePath()))
        throw DbError(QStringLiteral("无法建立学习记录的文件夹：%1")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    try {
        // No key: the record is the user's own and holds nothing of the bank's content but chapter names.
        m_db.Open(path, {}, mode == Mode::Create ? SqlDatabase::Mode::Create : SqlDatabase::Mode::OpenExisting);
        // WAL lets the window read while a write is under way and keeps a
        // write to a few appended pages; NORMAL is durable enough for it.
        m_db.ScalarValue(QStringLiteral("PRAGMA journal_mode=WAL"));
        m_db.Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        Migrate();
    } catch (const DbError& e) {
        // The file is closed before the error goes on, so a failed open leaves nothing open.
        m_db.Close();
        // The data layer's texts speak of a bank; this file is not one.
        QString reason = e.Message();
        if (reason.contains(QStringLiteral("题库")))
            reason = QStringLiteral("文件已损坏或不是学习记录");
        throw DbError(QStringLiteral("无法打开学习记录文件：%1（%2）").arg(QDir::toNativeSeparators(path), reason));
    }
}

// A new file reads 0, so every step runs on it.
int HistoryDb::Version() const { return int(m_db.ScalarValue(QStringLiteral("PRAGMA user_version")).toLongLong()); }

void HistoryDb::Migrate() {
    // A file from a newer program is refused untouched, since its schema may have steps this code
    // does not know.
    if (Version() > SchemaVersion)
        throw DbError(QStringLiteral("学习记录由较新版本的程序建立，本程序不能改动它"));
    // Each step runs in its own transaction together with its version bump, so a failure leaves
    // the file at the last finished step. E.g. a file at version 1 runs only step index 1, which
    // adds full_score.
    for (int step = Version(); step < SchemaVersion; ++step) {
        SqlTransaction transaction(m_db);
        // Another instance of the program may have taken this step meanwhile.
        const int now = Version();
        if (now > step) {
            transaction.Commit();
            // The value is now - 1 because the loop's ++step then lands on now. E.g. at step 0,
            // finding version 2 sets step to 1; ++step gives 2 and the loop ends.
            step = now - 1;
            continue;
        }
        m_db.Exec(QString::fromUtf8(kMigrationSteps[step]));
        m_db.Exec(QStringLiteral("PRAGMA user_version=%1").arg(step + 1));
        transaction.Commit();
    }
}

void HistoryDb::Write(HistorySession& session, const std::vector<HistoryAnswer>& answers) {
    // The session row and its answers go in one transaction, and session.id is only set after
    // Commit, so a throw leaves the caller's id unchanged.
    SqlTransaction transaction(m_db);
    qint64 id = session.id;
    {
        if (id != 0) {
            // The bank in the where clause keeps an id from updating another bank's session.
            SqlStatement update = m_db.Prepare(QStringLiteral(
                "update sessions set kind=?2, name=?3, started_at=?4, ended_at=?5, questions=?6, answered=?7, "
                "right_count=?8, score=?9, full_score=?10, grade=?11, seconds_used=?12, single_count=?13, "
                "multiple_count=?14, judge_count=?15 where id=?1 and bank=?16"));
            update.BindInteger(1, id);
            BindSessionFields(update, session);
            update.BindText(16, session.bank);
            update.Step();
            // changes() counts the rows the update touched; 0 means no row has this id and bank.
            if (m_db.ScalarValue(QStringLiteral("select changes()")).toLongLong() == 0)
                id = 0;  // the row went (the file was tidied by hand): the session starts again
        }
        if (id == 0) {
            SqlStatement insert = m_db.Prepare(QStringLiteral("insert into sessions(") + kSessionColumns.mid(4) +
                                               QStringLiteral(") values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,"
                                                              "?13,?14,?15)"));
            insert.BindText(1, session.bank);
            BindSessionFields(insert, session);
            insert.Step();
            // The new row's id is what the answers below point to, and what session.id becomes.
            id = m_db.ScalarValue(QStringLiteral("select last_insert_rowid()")).toLongLong();
        }
        SqlStatement answer = m_db.Prepare(QStringLiteral(
            "insert into answers(session_id, title_id, chapter, type, answer, is_right, judged_at) "
            "values(?,?,?,?,?,?,?)"));
        // Answers are only ever inserted, never matched against earlier ones, so judgements passed
        // again are stored again.
        for (const HistoryAnswer& row : answers) {
            answer.BindInteger(1, id);
            answer.BindText(2, row.titleId);
            answer.BindText(3, row.chapter);
            answer.BindText(4, row.type);
            answer.BindText(5, row.answer);
            answer.BindInteger(6, row.right ? 1 : 0);
            answer.BindInteger(7, row.judgedAt);
            answer.Step();
            // Reset lets the one prepared statement run for the next row; every pass binds all
            // seven placeholders afresh.
            answer.Reset();
        }
    }  // the statements end before the commit
    transaction.Commit();
    session.id = id;
}

std::vector<HistorySession> HistoryDb::Sessions(const QString& bank, int limit) const {
    SqlStatement query = m_db.Prepare(QStringLiteral("select ") + kSessionColumns +
                                      QStringLiteral(" from sessions where bank=? order by ended_at desc, id desc "
                                                     "limit ?"));
    query.BindText(1, bank);
    query.BindInteger(2, limit);
    std::vector<HistorySession> sessions;
    while (query.Step()) {
        HistorySession& session = sessions.emplace_back();
        session.id = query.Integer(0);
        session.bank = query.Text(1);
        session.kind = query.Text(2);
        session.name = query.Text(3);
        session.startedAt = query.Integer(4);
        session.endedAt = query.Integer(5);
        session.questions = int(query.Integer(6));
        session.answered = int(query.Integer(7));
        session.right = int(query.Integer(8));
        session.score = OptionalReal(query, 9);
        session.fullScore = OptionalReal(query, 10);
        session.grade = query.Text(11);
        session.secondsUsed = OptionalInt(query, 12);
        session.singleCount = OptionalInt(query, 13);
        session.multipleCount = OptionalInt(query, 14);
        session.judgeCount = OptionalInt(query, 15);
    }
    return sessions;
}

std::vector<HistoryAnswer> HistoryDb::Answers(const QString& bank) const {
    SqlStatement query = m_db.Prepare(QStringLiteral(
        "select a.session_id, a.title_id, a.chapter, a.type, a.answer, a.is_right, a.judged_at "
        "from answers a join sessions s on s.id = a.session_id where s.bank = ? order by a.id"));
    query.BindText(1, bank);
    std::vector<HistoryAnswer> answers;
    while (query.Step())
        answers.push_back({query.Integer(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4),
                           query.Integer(5) != 0, query.Integer(6)});
    return answers;
}

std::vector<HistoryDb::ChapterTally> HistoryDb::ChapterTallies(const QString& bank) const {
    SqlStatement query = m_db.Prepare(QStringLiteral(
        "select a.chapter, count(*), total(a.is_right), count(distinct a.title_id) "
        "from answers a join sessions s on s.id = a.session_id where s.bank = ? group by a.chapter"));
    query.BindText(1, bank);
    std::vector<ChapterTally> tallies;
    while (query.Step())
        tallies.push_back({query.Text(0), int(query.Integer(1)), int(query.Integer(2)), int(query.Integer(3))});
    return tallies;
}

HistoryDb::AnswerTotals HistoryDb::Totals(const QString& bank) const {
    SqlStatement query = m_db.Prepare(QStringLiteral(
        "select count(distinct a.title_id), count(*), total(a.is_right) "
        "from answers a join sessions s on s.id = a.session_id where s.bank = ?"));
    query.BindText(1, bank);
    AnswerTotals totals;
    // An aggregate without group by returns one row even when nothing matches, and count and total
    // give 0 then, so a bank with no answers gets zeros.
    if (query.Step())
        totals = {int(query.Integer(0)), int(query.Integer(1)), int(query.Integer(2))};
    return totals;
}
