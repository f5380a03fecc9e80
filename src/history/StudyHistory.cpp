/*
 * Opens the history file on first use, caches the bank identity per bank file path and gives out
 * the first failed-write warning of a run. ForReading and ForWriting share one HistoryDb, so
 * whichever opens it first decides its mode.
 */
#include "StudyHistory.h"

#include "store/BankIdentity.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QFileInfo>

HistoryDb& StudyHistory::Opened(HistoryDb::Mode mode) {
    // An empty path means no user folder was found; both accessors throw here.
    if (m_path.isEmpty())
        throw DbError(QStringLiteral("找不到保存学习记录的用户文件夹"));
    // The mode is used only on the first open; later calls return the open database as it is.
    if (!m_db.IsOpen())
        m_db.Open(m_path, mode);
    return m_db;
}

HistoryDb& StudyHistory::ForWriting() { return Opened(HistoryDb::Mode::Create); }

HistoryDb* StudyHistory::ForReading() {
    // Once the database is open it is returned without checking the file again.
    if (!m_db.IsOpen() && !QFileInfo(m_path).isFile())
        return nullptr;
    return &Opened(HistoryDb::Mode::OpenExisting);
}

QString StudyHistory::BankIdentity(Tdm& module) {
    const QString path = module.DB.Path();
    // Recomputed when the module's bank path differs from the cached one.
    if (m_identity.isEmpty() || m_identityPath != path) {
        m_identity = ::BankIdentity(module.DB);
        m_identityPath = path;
    }
    return m_identity;
}

std::optional<QString> StudyHistory::FailureNotice(const QString& reason) {
    // The short-circuit keeps an empty reason from using up the one notice. Otherwise exchange
    // sets the flag and returns its old value, so only the first failure yields text.
    if (reason.isEmpty() || std::exchange(m_failureTold, true))
        return std::nullopt;
    return QStringLiteral("学习记录保存失败，原因：") + reason +
           QStringLiteral("\n练习和考试不受影响，本次运行中不再提示。");
}
