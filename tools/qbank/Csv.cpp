#include "Csv.h"

#include <QBuffer>
#include <QIODevice>
#include <cstring>

namespace Csv {

namespace {

// Length of the longest prefix of p[0, n) made of whole, well-formed UTF-8
// characters (no overlong forms, no surrogates, nothing above U+10FFFF, as
// Qt's decoder requires). cutShort tells whether what follows that prefix
// is only the start of a character that the next bytes may complete.
qsizetype ValidUtf8Prefix(const unsigned char* p, qsizetype n, bool& cutShort) {
    cutShort = false;
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time: most of a question file.
        if (n - i >= 8) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        for (int k = 1; k < length; ++k) {
            if (i + k >= n) {
                cutShort = true;
                return i;
            }
            const unsigned char next = p[i + k];
            if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))
                return i;
        }
        i += length;
    }
    return i;
}

bool NeedsQuotes(const QString& field) {
    // A byte order mark at the start of the text is dropped on reading, so a
    // field that begins with one keeps it only inside quotes.
    if (field.startsWith(QChar(0xFEFF)))
        return true;
    for (const QChar c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

}  // namespace

QStringList RawRecord::Fields() const {
    QStringList fields;
    fields.reserve(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        fields << Text(i);
    return fields;
}

Reader::Reader(QIODevice& device, qsizetype chunk) : m_device(device), m_chunk(qMax<qsizetype>(chunk, 1)) {}

bool Reader::Fill() {
    if (m_deviceDone)
        return false;
    // Keep only what the parser has not consumed: the buffer never holds more
    // than a chunk and a cut character.
    m_buffer.remove(0, m_pos);
    m_available -= m_pos;
    m_pos = 0;
    while (!m_deviceDone && m_available == 0) {
        const qsizetype old = m_buffer.size();
        m_buffer.resize(old + m_chunk);
        const qint64 got = m_device.read(m_buffer.data() + old, m_chunk);
        m_buffer.resize(old + qMax<qint64>(got, 0));
        if (got <= 0) {
            m_deviceDone = true;
            m_readFailed = got < 0;
            // A character cut short by the end of the file is not UTF-8.
            if (m_buffer.size() > m_available) {
                m_buffer.truncate(m_available);
                m_notUtf8 = true;
            }
            break;
        }
        if (!m_started) {
            if (m_buffer.size() < 3 && m_buffer == QByteArray("\xEF\xBB\xBF").left(m_buffer.size()))
                continue;  // too little yet to tell a byte order mark from text
            m_started = true;
            if (m_buffer.startsWith("\xEF\xBB\xBF"))
                m_buffer.remove(0, 3);
        }
        bool cutShort = false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_buffer.constData());
        m_available += ValidUtf8Prefix(bytes + m_available, m_buffer.size() - m_available, cutShort);
        if (!cutShort && m_available < m_buffer.size()) {
            m_buffer.truncate(m_available);
            m_notUtf8 = true;
            m_deviceDone = true;
        }
    }
    return m_available > m_pos;
}

bool Reader::AtLineBreak() {
    return !AtEnd() && (Peek() == '\n' || Peek() == '\r');
}

// CRLF, LF and a lone CR each end one line.
void Reader::SkipLineBreak() {
    const bool cr = Peek() == '\r';
    ++m_pos;
    if (cr && !AtEnd() && Peek() == '\n')
        ++m_pos;
    ++m_line;
}

bool Reader::Next(RawRecord& record, QList<Error>& errors) {
    while (AtLineBreak())  // a blank line holds no record
        SkipLineBreak();
    record.line = m_line;
    record.m_bytes.clear();
    record.m_ends.clear();
    bool ended = AtEnd();
    while (!ended) {
        ReadField(record, errors);
        if (AtEnd())
            break;
        if (AtLineBreak()) {
            SkipLineBreak();
            ended = true;
            break;
        }
        ++m_pos;  // the comma
    }
    if (m_notUtf8 && AtEnd()) {
        // The record that holds the bad byte is not handed out half read.
        if (!ended || record.m_ends.empty()) {
            if (!m_notUtf8Told)
                errors.append({m_line, -1, QStringLiteral("not UTF-8 text; save the file as UTF-8")});
            m_notUtf8Told = true;
            return false;
        }
    }
    return !record.m_ends.empty();
}

void Reader::ReadField(RawRecord& record, QList<Error>& errors) {
    if (!AtEnd() && Peek() == '"') {
        ReadQuoted(record, errors);
    } else {
        while (!AtEnd()) {
            const char* data = m_buffer.constData();
            qsizetype i = m_pos;
            while (i < m_available && data[i] != ',' && data[i] != '\n' && data[i] != '\r')
                ++i;
            record.m_bytes.append(data + m_pos, size_t(i - m_pos));
            m_pos = i;
            if (i < m_available)
                break;
        }
    }
    record.m_ends.push_back(record.m_bytes.size());
}

void Reader::ReadQuoted(RawRecord& record, QList<Error>& errors) {
    const int field = record.FieldCount();
    const int openedOn = m_line;
    ++m_pos;
    for (;;) {
        if (AtEnd()) {
            // Cut short at a byte that is not UTF-8: that is the fault to tell.
            if (!m_notUtf8)
                errors.append({record.line, field, QStringLiteral("the quote opened on line %1 is never closed").arg(openedOn)});
            return;
        }
        const char* data = m_buffer.constData();
        qsizetype i = m_pos;
        while (i < m_available && data[i] != '"' && data[i] != '\n' && data[i] != '\r')
            ++i;
        record.m_bytes.append(data + m_pos, size_t(i - m_pos));
        m_pos = i;
        if (i == m_available)
            continue;
        const char c = data[i];
        ++m_pos;
        if (c == '"') {
            if (!AtEnd() && Peek() == '"') {
                record.m_bytes += '"';
                ++m_pos;
                continue;
            }
            break;
        }
        // Line breaks inside a field are kept exactly, so a bank unpacked
        // and rebuilt holds the same text.
        record.m_bytes += c;
        if (c == '\n' || AtEnd() || Peek() != '\n')
            ++m_line;
    }
    if (!AtEnd() && Peek() != ',' && !AtLineBreak()) {
        errors.append({record.line, field, QStringLiteral("text after the closing quote")});
        while (!AtEnd() && Peek() != ',' && !AtLineBreak())
            record.m_bytes += m_buffer[m_pos++];
    }
}

Table Parse(const QByteArray& utf8) {
    QBuffer buffer;
    buffer.setData(utf8);
    buffer.open(QIODevice::ReadOnly);
    Reader reader(buffer);
    Table table;
    RawRecord record;
    while (reader.Next(record, table.errors))
        table.records.append({record.line, record.Fields()});
    return table;
}

QByteArray Format(const QList<QStringList>& records) {
    QString text;
    for (const QStringList& record : records) {
        QStringList fields;
        // A lone empty field would make a blank line, which reads back as
        // no record at all.
        const bool loneEmpty = record.size() == 1 && record.first().isEmpty();
        for (const QString& field : record) {
            if (loneEmpty || NeedsQuotes(field)) {
                QString quoted = field;
                quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
                fields << QLatin1Char('"') + quoted + QLatin1Char('"');
            } else {
                fields << field;
            }
        }
        text += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace Csv
