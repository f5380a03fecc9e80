#include "BankIdentity.h"

#include "DbError.h"
#include "SqlDatabase.h"

#include <QCryptographicHash>

QString BankIdentity(const SqlDatabase& bank) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Every part ends in a NUL, which no text of the bank holds, so that
    // ("ab", "c") and ("a", "bc") never hash alike.
    const char separator = '\0';
    hash.addData(QByteArrayView("qexam-bank-identity-1"));
    hash.addData(QByteArrayView(&separator, 1));
    // A bank without its settings table still practises (the program shows
    // no title then); it is told apart by its keys alone.
    try {
        SqlStatement title = bank.Prepare(QStringLiteral("select SoftTitle from TitleTypeValue limit 1"));
        if (title.Step())
            hash.addData(title.Bytes(0));
    } catch (const DbError&) {
    }
    hash.addData(QByteArrayView(&separator, 1));
    SqlStatement keys = bank.Prepare(QStringLiteral("select TitleID from BankTestlib order by TitleID"));
    while (keys.Step()) {
        hash.addData(keys.Bytes(0));
        hash.addData(QByteArrayView(&separator, 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}
