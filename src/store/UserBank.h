#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The bank an installed program works on. The bank shipped beside the
// program is used in place when the user may write it (a build folder, a
// portable copy); otherwise the user works on a copy of it in his own data
// folder, made on the first start. A newer shipped bank replaces that copy
// only when the user agrees, and then takes his wrong-question marks and
// saved positions along. Every file is written under a temporary name and
// renamed into place, so an interrupted step leaves the previous copy whole.
// Failures are thrown as DbError; the start-up code decides what the user is
// told.
class UserBank {
public:
    enum class Choice {
        Shipped,        // open ShippedPath() itself
        Copy,           // open CopyPath()
        UpdateOffered,  // the shipped bank changed since CopyPath() was made:
                        // ask, then TakeUpdate() or KeepCopy(); CopyPath() is opened either way
    };

    // Whether the user may change the bank at bankPath, its folder included
    // (SQLite puts its journal there). Root passes any file-mode check, so
    // tests hand in their own answer.
    using WritableTest = std::function<bool(const QString& bankPath)>;
    static bool CanWriteInPlace(const QString& bankPath);

    UserBank(QString shippedPath, QString userFolder, WritableTest writable = &CanWriteInPlace);

    // Decides which file to open, making the first copy when there is none
    // yet. Throws DbError when that copy cannot be made.
    Choice Prepare();

    const QString& ShippedPath() const { return m_shipped; }
    QString CopyPath() const;

    // Replaces the copy by the shipped bank with the user's marks (ErrorNum,
    // ErrorTitle by TitleID) and positions (VerInfo by Name) written into it
    // in one transaction. Throws DbError; the previous copy then stays as it was.
    void TakeUpdate();
    // The user keeps his copy: this shipped bank is not offered again, only
    // a later one. Best effort: if it cannot be recorded, he is asked again.
    void KeepCopy();

private:
    struct Stamp {
        qint64 size = -1;
        qint64 modified = 0;  // ms since the epoch
        QByteArray digest;
        bool SameFileAs(const Stamp& other) const;
    };
    struct Record {
        Stamp copied;    // the shipped bank the copy was made from
        Stamp declined;  // a newer one the user chose not to take
    };

    QString RecordPath() const;
    Record ReadRecord() const;
    void WriteRecord(const Record& record) const;
    Stamp ShippedStamp() const;
    void MakeFirstCopy();

    QString m_shipped;
    QString m_folder;
    WritableTest m_writable;
    Stamp m_offered;  // the shipped bank as Prepare() found it
};
