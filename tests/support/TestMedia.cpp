#include "TestMedia.h"

#include <QBuffer>
#include <QImage>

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
