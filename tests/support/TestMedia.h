#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Small media made on the spot, so tests never depend on sample files.
namespace TestMedia {

QByteArray Jpeg(QColor color, QSize size = QSize(16, 12));
QByteArray Png(QColor color, QSize size = QSize(16, 12));

// A compressed Flash movie that honestly inflates to inflatedSize bytes (its
// header says so too): a valid stage and pace, then one long tag of zeros.
// About a thousandth of that size on disk, made without compressing it all.
QByteArray MovieBomb(quint64 inflatedSize);

// Movies in which a red box, kBoxWidth x kBoxHeight pixels, moves right by
// 6 pixels a frame on a 320 x 240 stage (background 0x204060), so a picture
// of the player tells which frame it shows.
struct MovieOptions {
    int version = 8;
    int frames = 40;
    int fps = 12;
    bool as3 = false;
    bool compressed = false;
};
QByteArray Movie(const MovieOptions& options = {});

inline constexpr int kStageTwips[4] = {0, 6400, 0, 4800};  // xMin, xMax, yMin, yMax
inline constexpr int kBoxWidth = 20, kBoxHeight = 40, kBoxTop = 100;
inline constexpr QRgb kBoxColour = 0xFFFF0000;
inline constexpr QRgb kStageColour = 0xFF204060;
// Where the box stands at a frame, on a player shown at the stage's own size.
constexpr int BoxLeft(int frame) { return 10 + 6 * frame; }
// Where the box is drawn in such a picture of the player, or -1.
int BoxLeftIn(const QImage& image);

// The parts of a movie file, for tests that make movies of their own.
void AppendU16(QByteArray& out, quint16 value);
void AppendU32(QByteArray& out, quint32 value);
QByteArray MovieTag(int code, const QByteArray& body = {});
QByteArray StageRect();  // kStageTwips

}  // namespace TestMedia
