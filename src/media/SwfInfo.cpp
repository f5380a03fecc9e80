#include "SwfInfo.h"

#include <QBuffer>
#include <QIODevice>
#include <QScopeGuard>
#include <QtEndian>

#include <zlib.h>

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

// The first frame's settings come first in every movie seen; this much of
// the body holds them many times over.
constexpr int kHeadSize = 64 * 1024;
constexpr int kChunkSize = 4096;
// A stream that yields nothing for this much input is not worth reading on.
constexpr qint64 kMaxInput = 16 * kHeadSize;

// Up to kHeadSize bytes of the body after the 8-byte header, inflated when
// compressed; null when it cannot be had. Inflating stops there: the rest of
// a movie never passes through our memory.
std::optional<QByteArray> Head(QIODevice& file, char kind) {
    if (kind == 'F')
        return file.read(kHeadSize);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    const auto end = qScopeGuard([&stream] { inflateEnd(&stream); });
    QByteArray head(kHeadSize, Qt::Uninitialized);
    stream.next_out = reinterpret_cast<Bytef*>(head.data());
    stream.avail_out = kHeadSize;
    char input[kChunkSize];
    qint64 readSoFar = 0;
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0 && readSoFar < kMaxInput) {
        const qint64 got = file.read(input, kChunkSize);
        if (got <= 0)
            break;
        readSoFar += got;
        stream.next_in = reinterpret_cast<Bytef*>(input);
        stream.avail_in = uInt(got);
        while (status == Z_OK && stream.avail_in > 0 && stream.avail_out > 0)
            status = inflate(&stream, Z_NO_FLUSH);
    }
    if (status != Z_OK && status != Z_STREAM_END)
        return std::nullopt;
    head.truncate(kHeadSize - qsizetype(stream.avail_out));
    if (head.isEmpty())
        return std::nullopt;
    return head;
}

}  // namespace

std::optional<SwfInfo> SwfInfo::Read(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return Read(buffer);
}

std::optional<SwfInfo> SwfInfo::Read(QIODevice& file) {
    const QByteArray lead = file.read(kHeaderSize);
    if (lead.size() < kHeaderSize || lead[1] != 'W' || lead[2] != 'S') return std::nullopt;
    const char kind = lead[0];
    if (kind != 'F' && kind != 'C' && kind != 'Z') return std::nullopt;

    SwfInfo info;
    info.version = quint8(lead[3]);
    info.declaredSize = qFromLittleEndian<quint32>(lead.constData() + 4);
    if (kind == 'Z') {
        info.lzma = true;
        return info;
    }
    if (kind == 'C' && info.declaredSize < quint32(kHeaderSize)) return std::nullopt;
    const auto body = Head(file, kind);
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
            info.background = Opaque(quint8((*body)[at]), quint8((*body)[at + 1]), quint8((*body)[at + 2]));
        at += length;
    }
    return info;
}
