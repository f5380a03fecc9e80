#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// Small media made on the spot, so tests never depend on sample files.
namespace TestMedia {

QByteArray Jpeg(QColor color, QSize size = QSize(16, 12));
QByteArray Png(QColor color, QSize size = QSize(16, 12));

// A compressed Flash movie that honestly inflates to inflatedSize bytes (its
// header says so too): a valid stage and pace, then one long tag of zeros.
// About a thousandth of that size on disk, made without compressing it all.
QByteArray MovieBomb(quint64 inflatedSize);

}  // namespace TestMedia
