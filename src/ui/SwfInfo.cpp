#include "SwfInfo.h"

#include <QtEndian>

namespace {

constexpr int kHeaderSize = 8;  // signature, version, file length
constexpr int kTagEnd = 0, kTagShowFrame = 1, kTagSetBackgroundColor = 9, kTagFileAttributes = 69;
constexpr quint32 kAs3Flag = 0x08;

// Reads the bit fields of a RECT record, which start at a byte boundary.
class BitReader {
public:
    BitReader(const QByteArray& data, qsizetype at) : m_data(data), m_bitPos(at * 8) {}

    std::optional<quint32> Unsigned(int bits) {
        quint32 value = 0;
        for (int i = 0; i < bits; ++i) {
            const qsizetype byte = m_bitPos / 8;
            if (byte >= m_data.size()) return std::nullopt;
            const int bit = 7 - int(m_bitPos % 8);
            value = (value << 1) | ((quint8(m_data[byte]) >> bit) & 1u);
            ++m_bitPos;
        }
        return value;
    }

    std::optional<int> Signed(int bits) {
        const auto raw = Unsigned(bits);
        if (!raw) return std::nullopt;
        if (bits == 0) return 0;
        const quint32 sign = 1u << (bits - 1);
        return int(*raw ^ sign) - int(sign);
    }

    qsizetype NextByte() const { return (m_bitPos + 7) / 8; }

private:
    const QByteArray& m_data;
    qsizetype m_bitPos;
};

// The body after the 8-byte header, uncompressed; null when it cannot be had.
std::optional<QByteArray> Body(const QByteArray& file, char kind) {
    if (kind == 'F') return file.mid(kHeaderSize);
    // qUncompress wants the expected size first, big-endian; the header has it.
    const quint32 length = qFromLittleEndian<quint32>(file.constData() + 4);
    if (length < kHeaderSize) return std::nullopt;
    // qUncompress allocates the expected size up front, so a 40-byte file
    // claiming 4 GB would get 4 GB. Deflate never expands more than 1032:1;
    // a larger claim is a lie, and the hint only needs to be no larger than
    // the truth (qUncompress grows the buffer when it is short).
    constexpr quint64 kMaxDeflateRatio = 1032;
    const quint64 mostPossible = quint64(file.size() - kHeaderSize) * kMaxDeflateRatio + 64;
    const quint32 expected = quint32(qMin<quint64>(length - kHeaderSize, mostPossible));
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(expected, framed.data());
    framed += file.mid(kHeaderSize);
    QByteArray body = qUncompress(framed);
    if (body.isEmpty()) return std::nullopt;
    return body;
}

}  // namespace

std::optional<SwfInfo> SwfInfo::Read(const QByteArray& file) {
    if (file.size() < kHeaderSize || file[1] != 'W' || file[2] != 'S') return std::nullopt;
    const char kind = file[0];
    if (kind != 'F' && kind != 'C' && kind != 'Z') return std::nullopt;

    SwfInfo info;
    info.version = quint8(file[3]);
    if (kind == 'Z') {
        info.lzma = true;
        return info;
    }
    const auto body = Body(file, kind);
    if (!body) return std::nullopt;

    BitReader bits(*body, 0);
    const auto n = bits.Unsigned(5);
    if (!n) return std::nullopt;
    const auto xMin = bits.Signed(int(*n)), xMax = bits.Signed(int(*n));
    const auto yMin = bits.Signed(int(*n)), yMax = bits.Signed(int(*n));
    if (!xMin || !xMax || !yMin || !yMax || *xMax <= *xMin || *yMax <= *yMin) return std::nullopt;
    info.xMin = *xMin;
    info.xMax = *xMax;
    info.yMin = *yMin;
    info.yMax = *yMax;

    qsizetype at = bits.NextByte();
    if (at + 4 > body->size()) return std::nullopt;
    info.frameRate = qFromLittleEndian<quint16>(body->constData() + at);
    info.frameCount = qFromLittleEndian<quint16>(body->constData() + at + 2);
    at += 4;

    // Only the tags up to the first frame's end say anything we need; a
    // damaged tail is left for the player to cope with.
    while (at + 2 <= body->size()) {
        const quint16 header = qFromLittleEndian<quint16>(body->constData() + at);
        at += 2;
        const int code = header >> 6;
        qsizetype length = header & 0x3F;
        if (length == 0x3F) {
            if (at + 4 > body->size()) break;
            length = qFromLittleEndian<quint32>(body->constData() + at);
            at += 4;
        }
        if (length > body->size() - at) break;
        if (code == kTagEnd || code == kTagShowFrame) break;
        // Players before version 9 ignore the flag.
        if (code == kTagFileAttributes && length >= 4 && info.version >= 9)
            info.actionScript3 = (qFromLittleEndian<quint32>(body->constData() + at) & kAs3Flag) != 0;
        if (code == kTagSetBackgroundColor && length >= 3)
            info.background = qRgb(quint8((*body)[at]), quint8((*body)[at + 1]), quint8((*body)[at + 2]));
        at += length;
    }
    return info;
}
