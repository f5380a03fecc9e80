#pragma once

#include <QByteArray>
#include <QtGlobal>

// Packs values into a byte string most significant bit first, as movie files
// store their rectangles, matrices and shapes. A negative value is written in
// two's complement over `count` bits.
class SwfBitWriter {
public:
    void Put(qint64 value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            m_acc = quint8((m_acc << 1) | ((value >> i) & 1));
            if (++m_count == 8)
                Flush();
        }
    }

    // The bytes so far, the last one padded with zero bits.
    QByteArray Bytes() {
        if (m_count)
            Put(0, 8 - m_count);
        return m_bytes;
    }

private:
    void Flush() {
        m_bytes.append(char(m_acc));
        m_acc = 0;
        m_count = 0;
    }

    QByteArray m_bytes;
    quint8 m_acc = 0;
    int m_count = 0;
};
