#include "BankWriter.h"

#include "ToolError.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace {

void InsertRows(SqlDatabase& db, const BankSchema::Table& table, const QList<QVariantList>& rows) {
    const QStringList marks(table.columns.size(), QStringLiteral("?"));
    SqlStatement insert = db.Prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                         .arg(table.name, table.columns.join(QStringLiteral(", ")),
                                              marks.join(QStringLiteral(", "))));
    for (const QVariantList& row : rows) {
        insert.Reset();
        for (int c = 0; c < row.size(); ++c)
            insert.Bind(c + 1, row[c]);
        insert.Step();
    }
}

void Fill(SqlDatabase& db, const BankContent& content) {
    db.Exec(QStringLiteral("begin"));
    BankSchema::Create(db, true);
    QList<QVariantList> questions;
    QList<QVariantList> pictures;
    for (const BankContent::Question& question : content.questions) {
        questions << question.values;
        if (question.picture.bytes)
            pictures << QVariantList{question.Text(QStringLiteral("TitleID")), *question.picture.bytes};
    }
    for (const BankSchema::Table& table : BankSchema::Tables()) {
        if (table.name == QStringLiteral("BankTestlib"))
            InsertRows(db, table, questions);
        else if (table.name == QStringLiteral("BankTestPic"))
            InsertRows(db, table, pictures);
        else
            InsertRows(db, table, content.rows.value(table.name));
    }
    db.Exec(QStringLiteral("commit"));
}

}  // namespace

namespace BankWriter {

void Write(const BankContent& content, const QString& path) {
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        throw ToolError(QStringLiteral("%1: the folder does not exist").arg(QDir::toNativeSeparators(folder.path())));

    // Removed on every way out unless the rename below has taken it.
    QTemporaryFile temporary(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temporary.open())
        throw ToolError(QStringLiteral("%1: cannot create a temporary file (%2)")
                            .arg(QDir::toNativeSeparators(folder.path()), temporary.errorString()));
    temporary.close();
    {
        SqlDatabase db;
        db.Open(temporary.fileName(), BankKey(), SqlDatabase::Mode::Create);
        Fill(db, content);
    }

    // A temporary file is private to its owner; a bank is read by everyone.
    QFile::setPermissions(temporary.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporary.fileName().toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), error);
    if (error)
        throw ToolError(QStringLiteral("%1: cannot replace it (%2)")
                            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error.message())));
    temporary.setAutoRemove(false);
}

}  // namespace BankWriter
