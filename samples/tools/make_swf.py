#!/usr/bin/env python3
"""Writes the small Flash movie used by the sample question bank.

The movie (uncompressed SWF, version 8, 320x240, 12 fps, 36 frames) shows a
fire extinguisher spraying at the base of a flame; the flame shrinks while
the spray moves from the nozzle to the base of the fire and an arrow
points at the base.

Usage: python3 samples/tools/make_swf.py samples/bank/media/extinguisher.swf
Only the Python standard library is used.
"""
import math
import struct
import sys

TWIPS = 20  # twips per pixel
WIDTH, HEIGHT = 320, 240
FRAME_RATE = 12
FRAME_COUNT = 36
SWF_VERSION = 8

# tag codes
END, SHOW_FRAME, DEFINE_SHAPE, SET_BACKGROUND_COLOR = 0, 1, 2, 9
PLACE_OBJECT2, FILE_ATTRIBUTES = 26, 69


class BitWriter:
    def __init__(self):
        self.data = bytearray()
        self.acc = 0
        self.nbits = 0

    def ub(self, value, n):
        if n == 0:
            return
        if value < 0 or value >= (1 << n):
            raise ValueError("value %d does not fit in %d unsigned bits" % (value, n))
        for i in range(n - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.nbits += 1
            if self.nbits == 8:
                self.data.append(self.acc)
                self.acc = 0
                self.nbits = 0

    def sb(self, value, n):
        if n == 0:
            if value != 0:
                raise ValueError("non-zero value in zero bits")
            return
        if not -(1 << (n - 1)) <= value < (1 << (n - 1)):
            raise ValueError("value %d does not fit in %d signed bits" % (value, n))
        self.ub(value & ((1 << n) - 1), n)

    def align(self):
        if self.nbits:
            self.data.append(self.acc << (8 - self.nbits))
            self.acc = 0
            self.nbits = 0

    def bytes(self):
        self.align()
        return bytes(self.data)


def sbits(*values):
    """Smallest signed bit count that holds all values."""
    n = 1
    for v in values:
        while not -(1 << (n - 1)) <= v < (1 << (n - 1)):
            n += 1
    return n


def ubits(*values):
    n = 0
    for v in values:
        n = max(n, v.bit_length())
    return n


def rect(xmin, xmax, ymin, ymax):
    n = sbits(xmin, xmax, ymin, ymax)
    w = BitWriter()
    w.ub(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        w.sb(v, n)
    return w.bytes()


def rgb(color):
    return bytes(((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF))


def tag(code, body=b""):
    if len(body) < 0x3F:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def matrix(tx=0, ty=0, scale=None):
    w = BitWriter()
    if scale is None:
        w.ub(0, 1)
    else:
        sx, sy = (int(round(s * 65536)) for s in scale)
        n = sbits(sx, sy)
        w.ub(1, 1)
        w.ub(n, 5)
        w.sb(sx, n)
        w.sb(sy, n)
    w.ub(0, 1)  # no rotation
    n = sbits(tx, ty) if (tx or ty) else 0
    w.ub(n, 5)
    w.sb(tx, n)
    w.sb(ty, n)
    return w.bytes()


def define_shape(shape_id, colors, polygons, outline=None):
    """colors: fill colours; polygons: list of (fill index from 1, [(x, y) ...]) in twips.

    outline: optional (width, colour) stroke applied to every polygon.
    """
    xs = [x for _, pts in polygons for x, _ in pts]
    ys = [y for _, pts in polygons for _, y in pts]
    pad = outline[0] if outline else 0
    bounds = rect(min(xs) - pad, max(xs) + pad, min(ys) - pad, max(ys) + pad)

    body = bytearray(struct.pack("<H", shape_id))
    body += bounds
    body.append(len(colors))
    for c in colors:
        body.append(0x00)  # solid fill
        body += rgb(c)
    if outline:
        body.append(1)
        body += struct.pack("<H", outline[0]) + rgb(outline[1])
    else:
        body.append(0)

    fill_bits = ubits(len(colors))
    line_bits = ubits(1 if outline else 0)
    w = BitWriter()
    w.ub(fill_bits, 4)
    w.ub(line_bits, 4)
    for fill, pts in polygons:
        # style change record: new fill style 1 (and line style) plus move-to
        x0, y0 = pts[0]
        w.ub(0, 1)          # type flag: non-edge
        w.ub(0, 1)          # StateNewStyles
        w.ub(1 if outline else 0, 1)  # StateLineStyle
        w.ub(1, 1)          # StateFillStyle1
        w.ub(0, 1)          # StateFillStyle0
        w.ub(1, 1)          # StateMoveTo
        n = sbits(x0, y0)
        w.ub(n, 5)
        w.sb(x0, n)
        w.sb(y0, n)
        w.ub(fill, fill_bits)
        if outline:
            w.ub(1, line_bits)
        # straight edges, closing back to the first point
        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
            dx, dy = bx - ax, by - ay
            if dx == 0 and dy == 0:
                continue
            n = max(2, sbits(dx, dy))
            w.ub(1, 1)      # edge record
            w.ub(1, 1)      # straight
            w.ub(n - 2, 4)
            w.ub(1, 1)      # general line
            w.sb(dx, n)
            w.sb(dy, n)
    w.ub(0, 6)  # end of shape
    body += w.bytes()
    return tag(DEFINE_SHAPE, bytes(body))


def place(depth, char_id=None, tx=0, ty=0, scale=None):
    flags = 0x04  # has matrix
    body = bytearray()
    if char_id is None:
        flags |= 0x01  # move an existing object
    else:
        flags |= 0x02  # has character
    body.append(flags)
    body += struct.pack("<H", depth)
    if char_id is not None:
        body += struct.pack("<H", char_id)
    body += matrix(tx, ty, scale)
    return tag(PLACE_OBJECT2, bytes(body))


def px(x, y):
    return int(round(x * TWIPS)), int(round(y * TWIPS))


def poly(points):
    return [px(x, y) for x, y in points]


def circle(cx, cy, r, steps=20):
    return poly([(cx + r * math.cos(2 * math.pi * i / steps),
                  cy + r * math.sin(2 * math.pi * i / steps)) for i in range(steps)])


def rounded_rect(x, y, w, h, r, steps=4):
    pts = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
               (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


# character ids and depths
GROUND, EXTINGUISHER, FLAME, PUFF, ARROW = 1, 2, 3, 4, 5
FLAME_X, FLAME_Y = 232, 196          # base of the flame (pixels)
NOZZLE_X, NOZZLE_Y = 118, 150        # tip of the nozzle
PUFFS = 4


def build():
    tags = [
        tag(FILE_ATTRIBUTES, struct.pack("<I", 0)),
        tag(SET_BACKGROUND_COLOR, rgb(0xF3F7FB)),
        # floor
        define_shape(GROUND, [0xCFD8DC, 0xB0BEC5], [
            (1, poly([(0, 196), (320, 196), (320, 240), (0, 240)])),
            (2, poly([(0, 196), (320, 196), (320, 199), (0, 199)])),
        ]),
        # extinguisher: body, label, valve, lever, hose and nozzle
        define_shape(EXTINGUISHER, [0xD32F2F, 0xFFFFFF, 0x37474F, 0x212121], [
            (1, rounded_rect(40, 96, 44, 100, 12)),
            (2, poly([(48, 130), (76, 130), (76, 160), (48, 160)])),
            (3, poly([(54, 82), (70, 82), (70, 97), (54, 97)])),
            (3, poly([(50, 76), (74, 76), (74, 84), (50, 84)])),
            (4, poly([(62, 74), (98, 60), (100, 64), (64, 79)])),
            (4, poly([(70, 80), (104, 96), (116, 146), (120, 145), (122, 156),
                      (112, 158), (110, 148), (100, 100), (70, 85)])),
        ]),
        # flame: defined around its base so that scaling keeps it on the floor
        define_shape(FLAME, [0xF57C00, 0xFFC107], [
            (1, poly([(-30, 0), (-34, -30), (-18, -52), (-14, -36), (-4, -78),
                      (8, -50), (16, -64), (32, -30), (30, 0)])),
            (2, poly([(-16, 0), (-18, -20), (-6, -38), (0, -26), (8, -44),
                      (18, -20), (16, 0)])),
        ]),
        # a puff of extinguishing powder
        define_shape(PUFF, [0xE3F2FD], [(1, circle(0, 0, 9))], outline=(20, 0x90CAF9)),
        # arrow pointing left, at the base of the flame
        define_shape(ARROW, [0x1565C0], [
            (1, poly([(0, 0), (14, -12), (14, -5), (34, -5), (34, 5), (14, 5), (14, 12)])),
        ]),
        place(1, GROUND),
        place(2, EXTINGUISHER),
    ]

    for frame in range(FRAME_COUNT):
        t = frame / (FRAME_COUNT - 1)
        size = 1.0 - 0.8 * t  # the flame shrinks to a fifth of its size
        fx, fy = px(FLAME_X, FLAME_Y)
        if frame == 0:
            tags.append(place(3, FLAME, fx, fy, (size, size)))
        else:
            tags.append(place(3, None, fx, fy, (size, size)))

        # puffs travel from the nozzle to the flame base, staggered in time
        for i in range(PUFFS):
            u = ((frame / 12.0) + i / PUFFS) % 1.0
            x = NOZZLE_X + (FLAME_X - 22 - NOZZLE_X) * u
            y = NOZZLE_Y + (FLAME_Y - 10 - NOZZLE_Y) * u
            grow = 0.6 + 1.2 * u
            bx, by = px(x, y)
            depth = 10 + i
            tags.append(place(depth, PUFF if frame == 0 else None, bx, by, (grow, grow)))

        # the arrow bobs next to the flame base
        ax, ay = px(FLAME_X + 40 + 5 * math.sin(frame * math.pi / 3), FLAME_Y - 12)
        tags.append(place(20, ARROW if frame == 0 else None, ax, ay))
        tags.append(tag(SHOW_FRAME))
    tags.append(tag(END))

    body = rect(0, WIDTH * TWIPS, 0, HEIGHT * TWIPS)
    body += struct.pack("<HH", FRAME_RATE << 8, FRAME_COUNT)
    body += b"".join(tags)
    length = 8 + len(body)
    return b"FWS" + bytes([SWF_VERSION]) + struct.pack("<I", length) + body


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_swf.py OUTPUT.swf\n")
        return 2
    data = build()
    with open(argv[1], "wb") as f:
        f.write(data)
    print("%s: %d bytes, %d frames" % (argv[1], len(data), FRAME_COUNT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
