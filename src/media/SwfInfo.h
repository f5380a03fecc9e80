#pragma once

#include <QByteArray>
#include <optional>

class QIODevice;

// What the header and the first frame's tags of a Flash movie tell: enough to
// decide how to play it and to build a wrapper movie of the same size and pace.
struct SwfInfo {
    int version = 0;
    // LZMA-compressed movies (SWF 13 and later) are not looked into: only
    // version is known for them, and they never carry the older script engine.
    bool lzma = false;
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // stage, in twips
    quint16 frameRate = 0;                       // 8.8 fixed point frames per second
    int frameCount = 0;
    bool actionScript3 = false;
    // 0xffRRGGBB, the layout of a QRgb.
    std::optional<quint32> background;
    // The length the header claims for the whole movie once uncompressed.
    quint32 declaredSize = 0;

    // A movie that claims more than this is refused unplayed: the player
    // inflates it whole, and a few megabytes of bank can claim gigabytes.
    static constexpr quint32 kMaxDeclaredSize = 256u * 1024 * 1024;
    bool TooLarge() const { return declaredSize > kMaxDeclaredSize; }

    // Null when the bytes are not a Flash movie at all. Only the head of the
    // movie is read (and inflated): a few kilobytes whatever its size.
    static std::optional<SwfInfo> Read(QIODevice& file);
    static std::optional<SwfInfo> Read(const QByteArray& file);

    // The movie's own timeline can be driven from a wrapper: script engine 1/2.
    bool UsesOldScript() const { return !lzma && !actionScript3; }
    double FramesPerSecond() const { return frameRate / 256.0; }

    static constexpr quint32 Opaque(quint8 red, quint8 green, quint8 blue) {
        return 0xff000000u | quint32(red) << 16 | quint32(green) << 8 | blue;
    }
};
