#pragma once

#include "store/SqlDatabase.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

class Tdm;

// SHA-256 of a file's bytes, empty when it cannot be read: tells whether a
// bank was written at all.
QByteArray FileHash(const QString& path);

// One question row with harmless defaults; a test sets what its case needs.
struct QuestionRow {
    QString TitleID;
    QString Titles = QStringLiteral("题目");
    QString TitleItems = QStringLiteral("甲|乙|丙|丁");
    QString QuestionTypes = QStringLiteral("单选");
    QString TitleValue = QStringLiteral("1");
    QString TitleAnswer = QStringLiteral("A");
    QString TitleAnalysis;
    QString FilesExt;
    QString IsFiles;
    QString TopicTypes = QStringLiteral("章节练习");
    QString ExamName = QStringLiteral("练习一");
    QString Sections = QStringLiteral("第一章");
    QString Subjects = QStringLiteral("01");
    qint64 ErrorNum = 0;
    QString ErrorTitle;
};

// A small encrypted bank in a temporary folder holding exactly the rows a
// test adds: every table exists, every table starts empty.
class BankFixture {
public:
    explicit BankFixture(bool withIndexes = true);
    ~BankFixture();

    QString Directory() const { return m_dir.path(); }
    QString Path() const;

    void AddQuestion(const QuestionRow& row);
    void Insert(const QString& table, const QVariantMap& values);
    void Exec(const QString& sql);
    QVariant Scalar(const QString& sql);

    // A data module pointed at this bank and connected.
    std::unique_ptr<Tdm> Open() const;

    // Closes the fixture's own connection, e.g. before damaging the file.
    void CloseWriter() { m_db.Close(); }

private:
    QTemporaryDir m_dir;
    SqlDatabase m_db;
};
