#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// Small media made on the spot, so tests never depend on sample files.
namespace TestMedia {

QByteArray Jpeg(QColor color, QSize size = QSize(16, 12));
QByteArray Png(QColor color, QSize size = QSize(16, 12));

}  // namespace TestMedia
