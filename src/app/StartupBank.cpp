#include "StartupBank.h"

#include "common/MessageBoxes.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "store/UserBank.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString ChooseBankFile(const QString& bankOption) {
    UserBank userBank(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(Tdm::BankFileName)),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return ChooseBankFile(bankOption, userBank);
}

QString ChooseBankFile(const QString& bankOption, UserBank& userBank) {
    // A bank the user names is his to write; it is opened as it is.
    if (!bankOption.isEmpty())
        return bankOption;
    try {
        switch (userBank.Prepare()) {
        case UserBank::Choice::Shipped:
            return userBank.ShippedPath();
        case UserBank::Choice::Copy:
            return userBank.CopyPath();
        case UserBank::Choice::UpdateOffered:
            if (!Messages().Question(QStringLiteral("题库已更新，是否使用新题库？保留您的错题标记和练习进度。"))) {
                userBank.KeepCopy();
                return userBank.CopyPath();
            }
            try {
                userBank.TakeUpdate();
            } catch (const DbError& e) {
                Messages().Warning(QStringLiteral("题库更新失败，继续使用原来的题库。原因：") + e.Message());
            }
            return userBank.CopyPath();
        }
    } catch (const DbError& e) {
        // No copy could be made: the shipped bank still serves for practice,
        // but nothing the user does can be kept.
        Messages().Warning(QStringLiteral("无法在您的用户文件夹中建立题库副本，错题标记和练习进度将不会保存。原因：") +
                           e.Message());
    }
    return userBank.ShippedPath();
}
