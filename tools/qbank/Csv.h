#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QIODevice;

// RFC 4180 text as spreadsheets write it: quoted fields may hold commas,
// doubled quotes and line breaks; records end with CRLF or LF.
namespace Csv {

struct Record {
    int line = 0;  // line of the record's first character, 1-based
    QStringList fields;
};

struct Error {
    int line = 0;
    int field = 0;  // 0-based index of the field at fault, -1 for none
    QString text;
};

struct Table {
    QList<Record> records;
    QList<Error> errors;
};

// One record as the reader hands it out: the fields' UTF-8 bytes, valid
// until the reader moves on. Nothing is copied per field, so a file of a
// million records costs no more memory than its longest record.
class RawRecord {
public:
    int line = 0;

    int FieldCount() const { return int(m_ends.size()); }
    QByteArrayView Field(int index) const {
        const size_t start = index == 0 ? 0 : m_ends[size_t(index) - 1];
        return QByteArrayView(m_bytes.data() + start, qsizetype(m_ends[size_t(index)] - start));
    }
    QString Text(int index) const { return QString::fromUtf8(Field(index)); }
    QStringList Fields() const;

private:
    friend class Reader;
    std::string m_bytes;         // the fields one after the other
    std::vector<size_t> m_ends;  // where each field ends in m_bytes
};

// Reads a CSV file record by record in chunks, UTF-8 with or without a byte
// order mark. Blank lines are skipped. Text that is not UTF-8 ends the file
// with an error at the line it is found on; the record it sits in is dropped.
class Reader {
public:
    // chunk: how many bytes are read at a time.
    explicit Reader(QIODevice& device, qsizetype chunk = qsizetype(1) << 20);

    // The next record; false at the end. Errors found on the way are
    // appended to errors, each naming the line it was found on.
    bool Next(RawRecord& record, QList<Error>& errors);
    // The device failed to read (as opposed to reaching its end).
    bool ReadFailed() const { return m_readFailed; }

private:
    bool Fill();  // more bytes into the buffer; false at the end of the input
    bool AtEnd() { return m_pos >= m_available && !Fill(); }
    char Peek() const { return m_buffer[m_pos]; }
    bool AtLineBreak();
    void SkipLineBreak();
    void ReadField(RawRecord& record, QList<Error>& errors);
    void ReadQuoted(RawRecord& record, QList<Error>& errors);

    QIODevice& m_device;
    const qsizetype m_chunk;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    int m_line = 1;
    qsizetype m_available = 0;  // bytes checked as UTF-8; a character cut by the chunk's end waits after them
    bool m_started = false;     // the byte order mark has been looked for
    bool m_deviceDone = false;
    bool m_readFailed = false;
    bool m_notUtf8 = false;     // the input was cut before a byte that is not UTF-8
    bool m_notUtf8Told = false;
};

// The whole text at once: every record with its fields as text.
Table Parse(const QByteArray& utf8);

// UTF-8 with a byte order mark and CRLF line ends, the form spreadsheet
// programs open without asking for an encoding.
QByteArray Format(const QList<QStringList>& records);

}  // namespace Csv
