/*
 * Makes test media in memory: solid-colour JPEG and PNG images through QImage, and Flash movies
 * built byte by byte. Movie writes a stage, a red box shape and one placement per frame that
 * shifts the box, so BoxLeftIn can tell from a screenshot which frame is shown. MovieBomb writes a
 * zlib stream by hand whose inflated size matches its header without ever compressing that much
 * data. AppendU16, AppendU32, MovieTag and StageRect are the little-endian building blocks that
 * both movie makers and other tests share.
 */
#include "TestMedia.h"

#include "media/SwfBitWriter.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

namespace {
// Fills an image of the given size with one colour and encodes it in the named format.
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
    // The inflated file is the 8-byte header, the 14-byte prefix, the 4-byte tag length and the
    // zeros, so inflatedSize must be at least 26. For 100 MiB this gives 104857574 zeros: 99 whole
    // chunks and a tail of 1048550 bytes.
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
    // Each call compresses one input with a full flush, which byte-aligns the output and drops the
    // history, so the pieces can be joined and one piece repeated.
    auto deflateAll = [&stream](const QByteArray& input) {
        // deflateBound covers the data itself; the extra 64 bytes leave room for the flush marker.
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
    // The Adler-32 trailer must cover all of the inflated data. The prefix is hashed directly,
    // each chunk is folded in with adler32_combine from its single checksum, and then the tail is
    // added.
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
    // zlib stores its checksum big-endian, unlike the movie's own fields.
    qToBigEndian(quint32(checksum), sum);
    body.append(sum, 4);

    QByteArray file("CWS\x08", 4);
    char declared[4];
    // The declared length counts the inflated file, header included.
    qToLittleEndian(quint32(inflatedSize), declared);
    file.append(declared, 4);
    return file + body;
}

// The movie's integers are little-endian, low byte first.
void TestMedia::AppendU16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void TestMedia::AppendU32(QByteArray& out, quint32 value) {
    AppendU16(out, quint16(value & 0xFFFF));
    AppendU16(out, quint16(value >> 16));
}

QByteArray TestMedia::MovieTag(int code, const QByteArray& body) {
    QByteArray out;
    // For example, code 26 gives 0x06BF, and the body length follows in the next four bytes.
    AppendU16(out, quint16((code << 6) | 0x3F));  // always the long form: fine for readers
    AppendU32(out, quint32(body.size()));
    return out + body;
}

QByteArray TestMedia::StageRect() {
    SwfBitWriter bits;
    // A 5-bit field gives the width, 14 bits, which holds 6400 as a signed value.
    bits.Put(14, 5);
    for (int value : kStageTwips) bits.Put(value, 14);
    return bits.Bytes();
}

namespace {

QByteArray BoxShape() {
    using namespace TestMedia;
    QByteArray body;
    AppendU16(body, 1);  // character id
    SwfBitWriter bounds;
    // 13 signed bits hold the largest bound, 800 twips.
    bounds.Put(13, 5);
    for (int value : {0, kBoxWidth * 20, 0, kBoxHeight * 20}) bounds.Put(value, 13);
    body += bounds.Bytes();
    body += QByteArray("\x01\x00\xFF\x00\x00\x00", 6);  // one solid red fill, no lines
    SwfBitWriter shape;
    shape.Put(1, 4);  // fill index bits
    shape.Put(0, 4);  // line index bits
    shape.Put(0b000101, 6);  // style change: fill style 1 and a move
    // A move with 1-bit coordinates, both 0, puts the pen at the box's corner before the edges.
    shape.Put(1, 5);
    shape.Put(0, 1);
    shape.Put(0, 1);
    shape.Put(1, 1);  // fill style 1
    // 12 signed bits hold ±800 twips, and the format stores that width minus 2.
    constexpr int edgeBits = 12;
    const int edges[4][2] = {{kBoxWidth * 20, 0}, {0, kBoxHeight * 20}, {-kBoxWidth * 20, 0}, {0, -kBoxHeight * 20}};
    for (const auto& edge : edges) {
        shape.Put(0b11, 2);  // straight edge
        shape.Put(edgeBits - 2, 4);
        shape.Put(0, 1);  // horizontal or vertical only
        // The vertical flag is set when the x delta is 0, and then only the y delta is written.
        shape.Put(edge[0] == 0 ? 1 : 0, 1);
        shape.Put(edge[0] == 0 ? edge[1] : edge[0], edgeBits);
    }
    shape.Put(0, 6);  // end of shape
    return body + shape.Bytes();
}

QByteArray PlaceBox(int frame) {
    using namespace TestMedia;
    QByteArray body(1, frame == 0 ? '\x06' : '\x05');  // matrix, and a new or a moved character
    AppendU16(body, 1);                                 // depth
    // Only the first placement names character 1, the box shape; later ones move whatever stands
    // at depth 1.
    if (frame == 0) AppendU16(body, 1);
    SwfBitWriter matrix;
    matrix.Put(0, 2);  // no scale, no rotation
    // The translation uses 15 signed bits, and the largest value, frame 39 at 4880 twips, fits.
    matrix.Put(15, 5);
    matrix.Put(BoxLeft(frame) * 20, 15);
    matrix.Put(kBoxTop * 20, 15);
    return body + matrix.Bytes();
}

}  // namespace

int TestMedia::BoxLeftIn(const QImage& image) {
    // Samples the one row through the box's middle, y = 120, and returns the first box-coloured
    // pixel from the left.
    const int y = kBoxTop + kBoxHeight / 2;
    if (y >= image.height()) return -1;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == kBoxColour) return x;
    return -1;
}

QByteArray TestMedia::Movie(const MovieOptions& options) {
    QByteArray body = StageRect();
    // The frame rate is 8.8 fixed point, so 12 fps is written as 0x0C00.
    AppendU16(body, quint16(options.fps << 8));
    AppendU16(body, quint16(options.frames));
    if (options.version >= 8) {
        QByteArray flags;
        // Flag 0x08 marks ActionScript 3, and versions below 8 get no attributes tag.
        AppendU32(flags, options.as3 ? 0x08 : 0);
        body += MovieTag(69, flags);
    }
    body += MovieTag(9, QByteArray::fromHex("204060"));
    body += MovieTag(2, BoxShape());
    // Each frame is a placement followed by a show-frame tag.
    for (int i = 0; i < options.frames; ++i) body += MovieTag(26, PlaceBox(i)) + MovieTag(1);
    body += MovieTag(0);

    QByteArray file(options.compressed ? "CWS" : "FWS");
    file.append(char(options.version));
    AppendU32(file, quint32(8 + body.size()));
    // qCompress puts a 4-byte length in front of its output, and dropping it leaves the bare zlib
    // stream that a CWS file carries.
    return file + (options.compressed ? qCompress(body).mid(4) : body);
}
