#pragma once

#include "BankRules.h"
#include "SourceFormat.h"
#include "SourceReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

// A bank source folder for one fuzzer process: the fuzzed file is written
// into it for every input, beside fixed media a field may name, so that the
// reader also follows file names into media/ and decodes pictures.
class SourceFolder {
public:
    SourceFolder() {
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(SourceFormat::MediaFolder))
            std::abort();
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "JPG"))
            std::abort();
        Write(SourceFormat::MediaFolder + QStringLiteral("/a.jpg"), jpeg);
        Write(SourceFormat::MediaFolder + QStringLiteral("/b.jpg"), jpeg.left(jpeg.size() / 2));  // cut short
        Write(SourceFormat::MediaFolder + QStringLiteral("/c.swf"), QByteArrayLiteral("FWS\x08 not a movie"));
        Write(SourceFormat::QuestionsFile, SourceFormat::CsvColumns().join(QLatin1Char(',')).toUtf8() + '\n');
        Write(SourceFormat::SettingsFile, QByteArrayLiteral("{}"));
    }

    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }

    // What `qbank build` does before it writes anything: read, then check.
    Problems Read() {
        Problems problems;
        const BankContent content = SourceReader(m_dir.path()).Read(problems);
        problems += BankRules::CheckQuestions(content.questions);
        return problems;
    }

private:
    QTemporaryDir m_dir;
};

// Qt's image plugins are found through the application object.
inline void StartQt(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
}
