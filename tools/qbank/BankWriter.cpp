#include "BankWriter.h"

#include "BankIndexes.h"
#include "ToolError.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <system_error>

namespace {

QString InsertSql(const BankSchema::Table& table) {
    const QStringList marks(table.columns.size(), QStringLiteral("?"));
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table.name, table.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The bytes stay where they are until the row is stepped: no copy per field.
void BindText(sqlite3_stmt* statement, int index, QByteArrayView text) {
    static const char empty[] = "";
    Check(sqlite3_db_handle(statement),
          sqlite3_bind_text64(statement, index, text.isEmpty() ? empty : text.data(), sqlite3_uint64(text.size()),
                              SQLITE_STATIC, SQLITE_UTF8));
}

}  // namespace

BankWriter::BankWriter(const QString& target) : m_target(QFileInfo(target).absoluteFilePath()) {
    const QFileInfo info(m_target);
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        throw ToolError(QStringLiteral("%1: the folder does not exist").arg(QDir::toNativeSeparators(folder.path())));
    m_temporary.setFileTemplate(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!m_temporary.open())
        throw ToolError(QStringLiteral("%1: cannot create a temporary file (%2)")
                            .arg(QDir::toNativeSeparators(folder.path()), m_temporary.errorString()));
    m_temporary.close();

    const BankSchema::Table& questions = BankSchema::TableNamed(QStringLiteral("BankTestlib"));
    if (questions.columns.size() != QuestionColumns)
        throw ToolError(QStringLiteral("the question table has %1 columns, the writer knows %2")
                            .arg(questions.columns.size()).arg(QuestionColumns));
    m_db.Open(m_temporary.fileName(), BankKey(), SqlDatabase::Mode::Create);
    // Building the indexes sorts every key. This SQLite keeps its temporary
    // files in memory, which for a large bank would cost more than the rest
    // of the build; on disk they hold nothing the source folder does not.
    m_db.Exec(QStringLiteral("pragma temp_store = file"));
    // One transaction for the whole bank; indexes come at the end.
    m_db.Exec(QStringLiteral("begin"));
    BankSchema::Create(m_db, false);
    m_question.emplace(m_db.Prepare(InsertSql(questions)));
    m_picture.emplace(m_db.Prepare(InsertSql(BankSchema::TableNamed(QStringLiteral("BankTestPic")))));
}

BankWriter::~BankWriter() {
    // Statements first, then the connection (which rolls back what was not
    // committed), then the temporary file.
    m_question.reset();
    m_picture.reset();
    m_db.Close();
}

void BankWriter::AddRows(const QString& table, const QList<QVariantList>& rows) {
    SqlStatement insert = m_db.Prepare(InsertSql(BankSchema::TableNamed(table)));
    for (const QVariantList& row : rows) {
        insert.Reset();
        for (int c = 0; c < row.size(); ++c)
            insert.Bind(c + 1, row[c]);
        insert.Step();
    }
}

qint64 BankWriter::AddQuestion(const QuestionFields& fields, qint64 errorNum, const std::optional<QByteArray>& media) {
    static const int errorNumColumn =
        int(BankSchema::TableNamed(QStringLiteral("BankTestlib")).columns.indexOf(QStringLiteral("ErrorNum")));
    sqlite3* db = m_db.Handle();
    sqlite3_stmt* question = m_question->Handle();
    Check(db, sqlite3_reset(question));
    for (int c = 0; c < QuestionColumns; ++c) {
        if (c == errorNumColumn)
            Check(db, sqlite3_bind_int64(question, c + 1, errorNum));
        else
            BindText(question, c + 1, fields[size_t(c)]);
    }
    Check(db, sqlite3_step(question));
    const qint64 rowid = sqlite3_last_insert_rowid(db);
    if (media) {
        sqlite3_stmt* picture = m_picture->Handle();
        Check(db, sqlite3_reset(picture));
        BindText(picture, 1, fields[0]);
        // Static as well: SQLite would otherwise copy a large movie once more.
        Check(db, sqlite3_bind_blob64(picture, 2, media->constData(), sqlite3_uint64(media->size()), SQLITE_STATIC));
        Check(db, sqlite3_step(picture));
        Check(db, sqlite3_clear_bindings(picture));
    }
    return rowid;
}

QList<BankWriter::Repeat> BankWriter::FinishQuestions() {
    m_question.reset();
    m_picture.reset();
    BankIndexes::Create(m_db);
    // Through the TitleID index just built: a pass over the keys, not the rows.
    SqlStatement repeated = m_db.Prepare(QStringLiteral(
        "select rowid, TitleID from BankTestlib where TitleID in "
        "(select TitleID from BankTestlib where TitleID <> '' group by TitleID having count(*) > 1) "
        "order by TitleID, rowid"));
    std::map<qint64, Repeat> byRow;
    QString id;
    qint64 first = 0;
    while (repeated.Step()) {
        const qint64 rowid = repeated.Integer(0);
        const QString text = repeated.Text(1);
        if (text != id || first == 0) {
            id = text;
            first = rowid;
            continue;
        }
        byRow[rowid] = {rowid, first, id};
    }
    QList<Repeat> repeats;
    for (const auto& [rowid, repeat] : byRow)
        repeats << repeat;
    return repeats;
}

void BankWriter::Commit() {
    m_db.Exec(QStringLiteral("commit"));
    m_db.Close();

    // A temporary file is private to its owner; a bank is read by everyone.
    QFile::setPermissions(m_temporary.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(m_temporary.fileName().toStdU16String()),
                            std::filesystem::path(m_target.toStdU16String()), error);
    if (error)
        throw ToolError(QStringLiteral("%1: cannot replace it (%2)")
                            .arg(QDir::toNativeSeparators(m_target), QString::fromLocal8Bit(error.message())));
    m_temporary.setAutoRemove(false);
}
