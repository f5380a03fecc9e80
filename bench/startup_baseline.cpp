// The least a program can do at start-up with this bank: open it with the
// key, show one empty window, and end once that window has painted. The
// bench times it beside the real program started the same way.
#include "app/ExitOnFirstPaint.h"
#include "store/BankKey.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <sqlite3.h>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QByteArray path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QuestionDB.dll")).toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    const QByteArray key = BankKey();
    sqlite3_key(db, key.constData(), int(key.size()));
    // The key is only tried when a page is read.
    if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    QWidget window;
    ExitOnFirstPaint exitOnPaint;
    window.installEventFilter(&exitOnPaint);
    window.show();
    const int status = app.exec();
    sqlite3_close(db);
    return status;
}
