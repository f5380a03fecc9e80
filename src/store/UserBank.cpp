#include "UserBank.h"

#include "BankKey.h"
#include "DbError.h"
#include "SqlDatabase.h"
#include "Tdm.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSaveFile>
#include <QSet>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace {
// The files SQLite keeps beside a database while it writes. One left behind
// by a crash is played back into whatever file next carries the bank's name.
const QStringList kJournalSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// Tells one bank's content from another's; several times faster than SHA-256
// on banks of hundreds of megabytes.
constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Blake2b_256;

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

void RemoveJournals(const QString& bank) {
    for (const QString& suffix : kJournalSuffixes)
        QFile::remove(bank + suffix);
}

void RemoveWithJournals(const QString& bank) {
    QFile::remove(bank);
    RemoveJournals(bank);
}

// A journal with content means a write was cut short and has not been
// rolled back yet; an empty one is harmless.
bool HasPendingWrite(const QString& bank) {
    for (const QString& suffix : kJournalSuffixes)
        if (QFileInfo(bank + suffix).size() > 0)
            return true;
    return false;
}

// Copies from to to (replacing to only once the copy is complete and on
// disk) and returns the digest of the bytes copied.
QByteArray CopyFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取 %1：%2").arg(Shown(from), source.errorString()));
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(Shown(to), target.errorString()));
    QCryptographicHash hash(kDigest);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0)
            throw DbError(QStringLiteral("无法读取 %1：%2").arg(Shown(from), source.errorString()));
        if (read == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), read));
        if (target.write(buffer.constData(), read) != read)
            throw DbError(QStringLiteral("无法写入 %1：%2").arg(Shown(to), target.errorString()));
    }
    if (!target.commit())
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(Shown(to), target.errorString()));
    return hash.result();
}

QByteArray HashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(kDigest);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// Replaces to by from in one step: at no moment is there no file under to.
void ReplaceFile(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), error);
    if (error)
        throw DbError(QStringLiteral("无法用新题库替换 %1：%2")
                          .arg(Shown(to), QString::fromLocal8Bit(error.message().c_str())));
}

// What is the user's own in a bank: the marks of each question and the
// saved practice positions.
struct UserData {
    struct Mark {
        QVariant errorNum;
        QVariant errorTitle;
    };
    QHash<QString, Mark> marks;                    // by TitleID, from its first row
    QList<std::pair<QString, QVariant>> positions;  // Name, Ver; the first row of each name
};

UserData ReadUserData(const QString& path) {
    UserData data;
    try {
        SqlDatabase db;
        db.Open(path, BankKey());
        SqlStatement marks = db.Prepare(QStringLiteral("select TitleID, ErrorNum, ErrorTitle from BankTestlib order by rowid"));
        while (marks.Step()) {
            if (marks.IsNull(0))
                continue;
            const QString key = marks.Text(0);
            if (!data.marks.contains(key))  // marks are written to the first row of a key
                data.marks.insert(key, {marks.Value(1), marks.Value(2)});
        }
        SqlStatement positions = db.Prepare(QStringLiteral("select Name, Ver from VerInfo order by rowid"));
        QSet<QString> names;
        while (positions.Step()) {
            if (positions.IsNull(0))
                continue;
            const QString name = positions.Text(0);
            if (!names.contains(name)) {
                names.insert(name);
                data.positions.append({name, positions.Value(1)});
            }
        }
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("读取原题库中的错题标记和练习进度失败：%1").arg(e.Message()));
    }
    return data;
}

// A mark to carry over, on the row of the new bank it goes to.
struct MarkChange {
    qint64 rowid;
    const UserData::Mark* mark;
};

// The first row of each question whose marks differ from the carried ones.
// They are all found before any is written, so no write lands under a scan
// that is still running.
std::vector<MarkChange> FindMarkChanges(const SqlDatabase& db, const UserData& data) {
    std::vector<MarkChange> changes;
    SqlStatement scan =
        db.Prepare(QStringLiteral("select rowid, TitleID, ErrorNum, ErrorTitle from BankTestlib order by rowid"));
    QSet<QString> seen;
    while (scan.Step()) {
        if (scan.IsNull(1))
            continue;
        const QString key = scan.Text(1);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const auto it = data.marks.constFind(key);
        if (it == data.marks.constEnd())
            continue;  // a new question starts as shipped
        if (it->errorNum == scan.Value(2) && it->errorTitle == scan.Value(3))
            continue;
        changes.push_back({scan.Integer(0), &*it});
    }
    return changes;
}

void WriteMarks(const SqlDatabase& db, const std::vector<MarkChange>& changes) {
    SqlStatement update = db.Prepare(QStringLiteral("update BankTestlib set ErrorNum = ?, ErrorTitle = ? where rowid = ?"));
    for (const MarkChange& change : changes) {
        update.Reset();
        update.Bind(1, change.mark->errorNum);
        update.Bind(2, change.mark->errorTitle);
        update.Bind(3, change.rowid);
        update.Step();
    }
}

void WritePositions(const SqlDatabase& db, const UserData& data) {
    SqlStatement find = db.Prepare(QStringLiteral("select rowid from VerInfo where Name = ? order by rowid limit 1"));
    SqlStatement setVer = db.Prepare(QStringLiteral("update VerInfo set Ver = ? where rowid = ?"));
    SqlStatement add = db.Prepare(QStringLiteral("insert into VerInfo (Name, Ver) values (?, ?)"));
    for (const auto& [name, ver] : data.positions) {
        find.Reset();
        find.Bind(1, name);
        if (find.Step()) {
            const qint64 rowid = find.Integer(0);
            setVer.Reset();
            setVer.Bind(1, ver);
            setVer.Bind(2, rowid);
            setVer.Step();
        } else {
            add.Reset();
            add.Bind(1, name);
            add.Bind(2, ver);
            add.Step();
        }
    }
}

// Writes data into the bank at path in one transaction: marks onto the
// questions that still exist, positions by name.
void WriteUserData(const QString& path, const UserData& data) {
    SqlDatabase db;
    db.Open(path, BankKey());
    const std::vector<MarkChange> changes = FindMarkChanges(db, data);
    SqlTransaction transaction(db);
    WriteMarks(db, changes);
    WritePositions(db, data);
    transaction.Commit();
}

QJsonObject ToJson(qint64 size, qint64 modified, const QByteArray& digest) {
    return {{QStringLiteral("size"), double(size)},
            {QStringLiteral("modified"), double(modified)},
            {QStringLiteral("blake2b"), QString::fromLatin1(digest.toHex())}};
}
}  // namespace

bool UserBank::Stamp::SameFileAs(const Stamp& other) const {
    return size >= 0 && size == other.size && modified == other.modified;
}

bool UserBank::CanWriteInPlace(const QString& bankPath) {
    const QFileInfo bank(bankPath);
    return bank.isWritable() && QFileInfo(bank.absolutePath()).isWritable();
}

UserBank::UserBank(QString shippedPath, QString userFolder, WritableTest writable)
    : m_shipped(std::move(shippedPath)), m_folder(std::move(userFolder)), m_writable(std::move(writable)) {}

QString UserBank::CopyPath() const { return QDir(m_folder).filePath(QString::fromLatin1(Tdm::BankFileName)); }

QString UserBank::RecordPath() const { return QDir(m_folder).filePath(QStringLiteral("shipped-bank.json")); }

UserBank::Choice UserBank::Prepare() {
    // A missing shipped bank is reported by the open, as it always was.
    if (!QFileInfo(m_shipped).isFile() || m_writable(m_shipped))
        return Choice::Shipped;
    // Without a home folder the copy would land in the current directory.
    if (m_folder.isEmpty() || QDir::isRelativePath(m_folder))
        throw DbError(QStringLiteral("找不到用户数据文件夹"));
    if (!QFileInfo(CopyPath()).isFile()) {
        MakeFirstCopy();
        return Choice::Copy;
    }
    Record record = ReadRecord();
    m_offered = ShippedStamp();
    if (m_offered.SameFileAs(record.copied) || m_offered.SameFileAs(record.declined))
        return Choice::Copy;
    // A new package may bring the same bank with a new date: only new
    // content is worth a question.
    m_offered.digest = HashOf(m_shipped);
    if (m_offered.digest.isEmpty())
        return Choice::Copy;  // unreadable now; the copy serves meanwhile
    for (Stamp* known : {&record.copied, &record.declined}) {
        if (!known->digest.isEmpty() && known->digest == m_offered.digest) {
            *known = m_offered;
            try {
                WriteRecord(record);
            } catch (const DbError&) {
                // The digest is simply compared again next time.
            }
            return Choice::Copy;
        }
    }
    return Choice::UpdateOffered;
}

void UserBank::MakeFirstCopy() {
    if (!QDir().mkpath(m_folder))
        throw DbError(QStringLiteral("无法建立文件夹 %1").arg(Shown(m_folder)));
    const QString copy = CopyPath();
    RemoveJournals(copy);  // left by a copy the user deleted; it would be played into the new one
    Stamp stamp = ShippedStamp();
    stamp.digest = CopyFile(m_shipped, copy);
    try {
        WriteRecord({stamp, {}});
    } catch (const DbError&) {
        // Without a record the next start offers the shipped bank again, with
        // the marks carried over: nothing is lost.
    }
}

void UserBank::TakeUpdate() {
    const QString copy = CopyPath();
    const QString staging = copy + QStringLiteral(".new");
    const UserData data = ReadUserData(copy);
    // Reading has rolled back any write the last run left unfinished; a
    // journal still there would be played into the new bank.
    if (HasPendingWrite(copy))
        throw DbError(QStringLiteral("题库 %1 有未完成的写入").arg(Shown(copy)));
    RemoveWithJournals(staging);
    Stamp stamp = ShippedStamp();
    try {
        stamp.digest = CopyFile(m_shipped, staging);
        WriteUserData(staging, data);
        ReplaceFile(staging, copy);
    } catch (const DbError&) {
        RemoveWithJournals(staging);
        throw;
    }
    RemoveJournals(staging);
    try {
        WriteRecord({stamp, {}});
    } catch (const DbError&) {
        // Offered again next time; taking it again changes nothing.
    }
}

void UserBank::KeepCopy() {
    Record record = ReadRecord();
    record.declined = m_offered;
    try {
        WriteRecord(record);
    } catch (const DbError&) {
        // Asked again at the next start.
    }
}

UserBank::Stamp UserBank::ShippedStamp() const {
    const QFileInfo info(m_shipped);
    Stamp stamp;
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
    return stamp;
}

UserBank::Record UserBank::ReadRecord() const {
    QFile file(RecordPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    auto read = [&root](const QString& name) {
        const QJsonObject object = root.value(name).toObject();
        Stamp stamp;
        if (object.isEmpty())
            return stamp;
        stamp.size = qint64(object.value(QStringLiteral("size")).toDouble(-1));
        stamp.modified = qint64(object.value(QStringLiteral("modified")).toDouble());
        stamp.digest = QByteArray::fromHex(object.value(QStringLiteral("blake2b")).toString().toLatin1());
        return stamp;
    };
    return {read(QStringLiteral("copied")), read(QStringLiteral("declined"))};
}

void UserBank::WriteRecord(const Record& record) const {
    QJsonObject root{{QStringLiteral("copied"), ToJson(record.copied.size, record.copied.modified, record.copied.digest)}};
    if (record.declined.size >= 0)
        root.insert(QStringLiteral("declined"),
                    ToJson(record.declined.size, record.declined.modified, record.declined.digest));
    QSaveFile file(RecordPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(Shown(RecordPath()), file.errorString()));
}
