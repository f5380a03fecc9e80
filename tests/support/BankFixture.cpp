/*
 * Builds a throwaway encrypted bank in a temporary folder for tests and fills it with rows. The
 * constructor creates the file and its schema on a connection of its own. AddQuestion and Insert
 * write through that connection. Open() hands out a separately connected Tdm on the same folder.
 * FileHash fingerprints a bank file so a test can tell whether it changed.
 */
#include "BankFixture.h"

#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/Tdm.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

// Opens in Create mode with the program's BankKey, so the file is encrypted the way the program
// expects, then builds every table (indexes only when withIndexes is set). m_dir is declared
// before m_db, so the folder exists before the file is created.
BankFixture::BankFixture(bool withIndexes) {
    m_db.Open(Path(), BankKey(), SqlDatabase::Mode::Create);
    BankSchema::Create(m_db, withIndexes);
}

// Members are destroyed in reverse order: m_db closes before m_dir deletes the folder.
BankFixture::~BankFixture() = default;

// The file name comes from Tdm::BankFileName, so a Tdm pointed at this folder finds this file.
QString BankFixture::Path() const { return m_dir.filePath(QString::fromLatin1(Tdm::BankFileName)); }

void BankFixture::AddQuestion(const QuestionRow& r) {
    Insert(QStringLiteral("BankTestlib"),
           {{"TitleID", r.TitleID}, {"Titles", r.Titles}, {"TitleItems", r.TitleItems},
            {"QuestionTypes", r.QuestionTypes}, {"TitleValue", r.TitleValue}, {"TitleAnswer", r.TitleAnswer},
            {"TitleAnalysis", r.TitleAnalysis}, {"FilesExt", r.FilesExt}, {"IsFiles", r.IsFiles},
            {"TopicTypes", r.TopicTypes}, {"ExamName", r.ExamName}, {"Sections", r.Sections},
            {"Subjects", r.Subjects}, {"ErrorNum", r.ErrorNum}, {"ErrorTitle", r.ErrorTitle}});
}

// Builds one column name and one "?" per key and binds the values by position. QVariantMap
// iterates in key order, so names and values stay aligned: {"b":2,"a":1} becomes "insert into T
// (a,b) values (?,?)" bound to [1,2]. Table and column names are pasted in, not bound.
void BankFixture::Insert(const QString& table, const QVariantMap& values) {
    QStringList names;
    QStringList marks;
    SqlParams params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        params.positional << it.value();
    }
    SqlStatement statement = m_db.Prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                              .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    statement.Bind(params);
    statement.Step();
}

void BankFixture::Exec(const QString& sql) { m_db.Exec(sql); }

QVariant BankFixture::Scalar(const QString& sql) { return m_db.ScalarValue(sql); }

// The caller owns the module. Connect() opens a connection of its own, separate from the fixture's
// m_db.
std::unique_ptr<Tdm> BankFixture::Open() const {
    auto module = std::make_unique<Tdm>();
    module->BankDirectory = m_dir.path();
    module->Connect();
    return module;
}

// Reads the file through the hash in one pass. An unreadable file gives an empty array, never a
// 32-byte digest.
QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}
