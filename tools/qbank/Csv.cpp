#include "Csv.h"

#include <QStringDecoder>

namespace Csv {

namespace {

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    Table Run() {
        while (m_pos < m_text.size()) {
            if (AtLineBreak()) {  // a blank line holds no record
                SkipLineBreak();
                continue;
            }
            ReadRecord();
        }
        return std::move(m_table);
    }

private:
    bool AtLineBreak() const {
        return m_pos < m_text.size() && (m_text[m_pos] == QLatin1Char('\n') || m_text[m_pos] == QLatin1Char('\r'));
    }

    // CRLF, LF and a lone CR each end one line.
    void SkipLineBreak() {
        if (m_text[m_pos] == QLatin1Char('\r') && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('\n'))
            ++m_pos;
        ++m_pos;
        ++m_line;
    }

    void ReadRecord() {
        Record record;
        record.line = m_line;
        for (;;) {
            record.fields << ReadField(record);
            if (m_pos >= m_text.size())
                break;
            if (AtLineBreak()) {
                SkipLineBreak();
                break;
            }
            ++m_pos;  // the comma
        }
        m_table.records << record;
    }

    QString ReadField(const Record& record) {
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('"'))
            return ReadQuoted(record);
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != QLatin1Char(',') && !AtLineBreak())
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString ReadQuoted(const Record& record) {
        const int field = int(record.fields.size());
        const int openedOn = m_line;
        ++m_pos;
        QString value;
        for (;;) {
            if (m_pos >= m_text.size()) {
                m_table.errors.append({record.line, field,
                                       QStringLiteral("the quote opened on line %1 is never closed").arg(openedOn)});
                return value;
            }
            const QChar c = m_text[m_pos++];
            if (c == QLatin1Char('"')) {
                if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('"')) {
                    value += c;
                    ++m_pos;
                    continue;
                }
                break;
            }
            // Line breaks inside a field are kept exactly, so a bank unpacked
            // and rebuilt holds the same text.
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (m_pos >= m_text.size() || m_text[m_pos] != QLatin1Char('\n'))))
                ++m_line;
            value += c;
        }
        if (m_pos < m_text.size() && m_text[m_pos] != QLatin1Char(',') && !AtLineBreak()) {
            m_table.errors.append({record.line, field, QStringLiteral("text after the closing quote")});
            while (m_pos < m_text.size() && m_text[m_pos] != QLatin1Char(',') && !AtLineBreak())
                value += m_text[m_pos++];
        }
        return value;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    Table m_table;
};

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

Table Parse(const QByteArray& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(utf8.startsWith("\xEF\xBB\xBF") ? utf8.mid(3) : utf8);
    if (decoder.hasError())
        return {{}, {{1, -1, QStringLiteral("not UTF-8 text")}}};
    return Parser(text).Run();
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
