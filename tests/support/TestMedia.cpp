#include "TestMedia.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

namespace {
QByteArray Encode(QColor color, QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
}  // namespace

namespace TestMedia {

QByteArray Jpeg(QColor color, QSize size) { return Encode(color, size, "JPG"); }

QByteArray Png(QColor color, QSize size) { return Encode(color, size, "PNG"); }

}  // namespace TestMedia

QByteArray TestMedia::MovieBomb(quint64 inflatedSize) {
    // Stage 0..6400 x 0..4800 twips (nbits 14), 12 fps, 1 frame, then the
    // header of one tag (code 1000, long form) that runs to the end.
    QByteArray prefix = QByteArray::fromHex("70000c8000009600000c01003ffa");
    constexpr quint64 kHeaderSize = 8;
    const quint64 zeros = inflatedSize - kHeaderSize - quint64(prefix.size()) - 4;
    char length[4];
    qToLittleEndian(quint32(zeros), length);
    prefix.append(length, 4);

    // Each 1 MiB of zeros compresses, after a full flush, to the same bytes
    // wherever it stands: compress one and repeat it.
    constexpr int kChunk = 1 << 20;
    const QByteArray chunk(kChunk, '\0');
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    auto deflateAll = [&stream](const QByteArray& input) {
        QByteArray output(int(deflateBound(&stream, uLong(input.size()))) + 64, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        stream.avail_in = uInt(input.size());
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = uInt(output.size());
        deflate(&stream, Z_FULL_FLUSH);
        output.truncate(output.size() - qsizetype(stream.avail_out));
        return output;
    };
    QByteArray body = deflateAll(prefix);  // with the zlib header
    const QByteArray repeated = deflateAll(chunk);
    const QByteArray tail(qsizetype(zeros % kChunk), '\0');
    const QByteArray rest = deflateAll(tail);
    deflateEnd(&stream);

    body.reserve(body.size() + repeated.size() * qsizetype(zeros / kChunk) + rest.size() + 8);
    uLong checksum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(prefix.constData()),
                             uInt(prefix.size()));
    const uLong chunkChecksum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(chunk.constData()), kChunk);
    for (quint64 i = 0; i < zeros / kChunk; ++i) {
        body += repeated;
        checksum = adler32_combine(checksum, chunkChecksum, kChunk);
    }
    body += rest;
    checksum = adler32(checksum, reinterpret_cast<const Bytef*>(tail.constData()), uInt(tail.size()));
    body += QByteArray::fromHex("0300");  // an empty final block
    char sum[4];
    qToBigEndian(quint32(checksum), sum);
    body.append(sum, 4);

    QByteArray file("CWS\x08", 4);
    char declared[4];
    qToLittleEndian(quint32(inflatedSize), declared);
    file.append(declared, 4);
    return file + body;
}
