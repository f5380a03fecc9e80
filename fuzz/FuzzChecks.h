#pragma once

// What each fuzz target does with one input, kept apart from libFuzzer so
// that tests/tst_fuzzregressions replays the inputs that once failed through
// the very same code. Each returns false when the input breaks a property
// the code promises; a crash or sanitizer report is a failure by itself.

#include "Csv.h"
#include "SourceFolder.h"
#include "media/SwfInfo.h"
#include "media/SwfWrapper.h"

#include <QBuffer>

namespace FuzzChecks {

// The CSV reader's records and errors, read in chunks of the given size.
inline QStringList CsvRead(const QByteArray& bytes, qsizetype chunk) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Csv::Reader reader(buffer, chunk);
    Csv::RawRecord record;
    QList<Csv::Error> errors;
    QStringList result;
    while (reader.Next(record, errors))
        result << QString::number(record.line) + QLatin1Char(':') + record.Fields().join(QChar(0x1f));
    for (const Csv::Error& error : errors)
        result << QStringLiteral("%1/%2 %3").arg(error.line).arg(error.field).arg(error.text);
    return result;
}

// The question CSV: the parser alone, its writer's output read back, and
// the whole source read that `qbank build` does on questions.csv.
inline bool QuestionsCsv(SourceFolder& folder, const QByteArray& bytes) {
    // A chunk may end anywhere, inside a character or between CR and LF:
    // read in small chunks, the file gives the same records and errors.
    if (CsvRead(bytes, 3) != CsvRead(bytes, qsizetype(1) << 20))
        return false;
    const Csv::Table table = Csv::Parse(bytes);
    // Whatever reads cleanly is written back as the same records: dump and
    // build must not change a bank.
    if (table.errors.isEmpty()) {
        QList<QStringList> records;
        for (const Csv::Record& record : table.records)
            records << record.fields;
        const Csv::Table again = Csv::Parse(Csv::Format(records));
        if (!again.errors.isEmpty() || again.records.size() != records.size())
            return false;
        for (qsizetype i = 0; i < records.size(); ++i)
            if (again.records[i].fields != records[i])
                return false;
    }
    folder.Write(SourceFormat::QuestionsFile, bytes);
    folder.Read();
    return true;
}

// bank.json: the settings of every small table, read as `qbank build` does,
// with file names followed into media/ and background pictures decoded.
inline bool BankJson(SourceFolder& folder, const QByteArray& bytes) {
    folder.Write(SourceFormat::SettingsFile, bytes);
    folder.Read();
    return true;
}

// A movie from the bank, as the movie player reads its header before playing.
inline bool MovieHeader(const QByteArray& bytes) {
    const auto info = SwfInfo::Read(bytes);
    // An empty stage is refused, never passed on.
    return !info || info->lzma || (info->xMax > info->xMin && info->yMax > info->yMin);
}

// The wrapper the movie player builds around an old movie: whatever header
// the movie has, the wrapper must read back with the same stage, pace and
// background, since the player runs the movie on the wrapper's. An optional
// first line is the movie's address, as the page is given it.
inline bool MovieWrapper(const QByteArray& input) {
    const qsizetype lineEnd = input.indexOf('\n');
    const QString url = lineEnd >= 0 ? QString::fromUtf8(input.left(lineEnd))
                                     : QStringLiteral("file:///tmp/qexam-1234/media/Q1.swf");
    const auto target = SwfInfo::Read(lineEnd >= 0 ? input.mid(lineEnd + 1) : input);
    if (!target || !target->UsesOldScript())
        return true;
    const auto wrapper = SwfInfo::Read(SwfWrapper::Build(*target, url));
    const QRgb white = qRgb(255, 255, 255);
    return wrapper && wrapper->version == 8 && wrapper->frameCount == 1 && wrapper->UsesOldScript() &&
           wrapper->xMin == target->xMin && wrapper->xMax == target->xMax && wrapper->yMin == target->yMin &&
           wrapper->yMax == target->yMax && wrapper->frameRate == target->frameRate &&
           wrapper->background.value_or(white) == target->background.value_or(white);
}

}  // namespace FuzzChecks
