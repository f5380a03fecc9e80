#!/usr/bin/env python3
"""Writes the small Flash movies used by the sample question bank.

extinguisher (uncompressed SWF, version 8, 320x240, 12 fps, 36 frames) shows
a fire extinguisher spraying at the base of a flame; the flame shrinks while
the spray moves from the nozzle to the base of the fire and an arrow
points at the base.

evacuation (uncompressed SWF, version 8, 320x240, 12 fps, 72 frames) shows a
person walking along a smoky corridor, bent low, past green floor arrows to
the exit door, and through it. It carries a little ActionScript 2: the first
frame sets variables, the last one counts the rounds and traces a line.

Usage: python3 samples/tools/make_swf.py [extinguisher|evacuation] OUTPUT.swf
(the movie defaults to extinguisher). Only the Python standard library is used.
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
DO_ACTION = 12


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


# --- evacuation -------------------------------------------------------------

EVAC_FRAMES = 72
# character ids
(WALL, FLOOR, DOOR, SIGN, FLOOR_ARROW, SMOKE, BODY, LEGS_A, LEGS_B,
 WALL_PIECE) = range(1, 11)
DOOR_X = 262            # left edge of the door opening (pixels)
WALK_START, WALK_END = 16, 300


def place_replace(depth, char_id, tx=0, ty=0, scale=None):
    """Swaps the character at depth for another one, keeping the depth."""
    body = bytearray([0x07])  # move, has character, has matrix
    body += struct.pack("<HH", depth, char_id)
    body += matrix(tx, ty, scale)
    return tag(PLACE_OBJECT2, bytes(body))


def actions(*records):
    """A DoAction tag from (code, payload) records; the end marker is added."""
    body = bytearray()
    for code, payload in records:
        body.append(code)
        if code >= 0x80:
            body += struct.pack("<H", len(payload)) + payload
    body.append(0)
    return tag(DO_ACTION, bytes(body))


def push_string(text):
    return (0x96, b"\x00" + text.encode("utf-8") + b"\x00")


def push_int(value):
    return (0x96, b"\x07" + struct.pack("<i", value))


GET_VARIABLE, SET_VARIABLE, INCREMENT, TRACE = 0x1C, 0x1D, 0x50, 0x26


def build_evacuation():
    tags = [
        tag(FILE_ATTRIBUTES, struct.pack("<I", 0)),
        tag(SET_BACKGROUND_COLOR, rgb(0xECEFF1)),
        # scene = "corridor"; rounds = 0;
        actions(push_string("scene"), push_string("corridor"), (SET_VARIABLE, b""),
                push_string("rounds"), push_int(0), (SET_VARIABLE, b"")),
        # back wall with a skirting board
        define_shape(WALL, [0xCFD8DC, 0x90A4AE], [
            (1, poly([(0, 60), (320, 60), (320, 190), (0, 190)])),
            (2, poly([(0, 184), (320, 184), (320, 190), (0, 190)])),
        ]),
        define_shape(FLOOR, [0xA1887F, 0x8D6E63], [
            (1, poly([(0, 190), (320, 190), (320, 240), (0, 240)])),
            (2, poly([(0, 190), (320, 190), (320, 193), (0, 193)])),
        ]),
        # door frame and the bright opening
        define_shape(DOOR, [0x1B5E20, 0xC8E6C9], [
            (1, poly([(DOOR_X - 6, 104), (DOOR_X + 46, 104), (DOOR_X + 46, 190),
                      (DOOR_X - 6, 190)])),
            (2, poly([(DOOR_X, 110), (DOOR_X + 40, 110), (DOOR_X + 40, 190), (DOOR_X, 190)])),
        ]),
        # exit sign: green box with a white arrow pointing at the door
        define_shape(SIGN, [0x2E7D32, 0xFFFFFF], [
            (1, poly([(226, 70), (300, 70), (300, 96), (226, 96)])),
            (2, poly([(236, 80), (272, 80), (272, 74), (290, 83), (272, 92), (272, 86),
                      (236, 86)])),
        ]),
        # one chevron of the floor guidance line
        define_shape(FLOOR_ARROW, [0x43A047], [
            (1, poly([(0, -8), (8, -8), (18, 0), (8, 8), (0, 8), (10, 0)])),
        ]),
        define_shape(SMOKE, [0x78909C], [(1, circle(0, 0, 16))]),
        # the person, bent low: head, body and an arm pointing ahead
        define_shape(BODY, [0xFFCC80, 0x1E88E5, 0x1565C0], [
            (1, circle(6, -52, 8, 16)),
            (2, poly([(-10, -44), (10, -46), (14, -26), (-6, -22)])),
            (3, poly([(8, -42), (26, -36), (25, -32), (7, -36)])),
        ]),
        # legs in two poses, swapped to walk
        define_shape(LEGS_A, [0x37474F], [
            (1, poly([(-6, -24), (0, -24), (-10, 0), (-17, 0)])),
            (1, poly([(4, -25), (10, -25), (16, 0), (9, 0)])),
        ]),
        define_shape(LEGS_B, [0x37474F], [
            (1, poly([(-4, -24), (2, -24), (2, 0), (-5, 0)])),
            (1, poly([(2, -25), (8, -25), (6, 0), (-1, 0)])),
        ]),
        # the wall right of the door, in front of anyone who went through it
        define_shape(WALL_PIECE, [0xCFD8DC, 0x90A4AE, 0x1B5E20], [
            (1, poly([(DOOR_X + 46, 104), (320, 104), (320, 190), (DOOR_X + 46, 190)])),
            (2, poly([(DOOR_X + 46, 184), (320, 184), (320, 190), (DOOR_X + 46, 190)])),
            (3, poly([(DOOR_X + 40, 104), (DOOR_X + 46, 104), (DOOR_X + 46, 190),
                      (DOOR_X + 40, 190)])),
        ]),
        place(1, WALL),
        place(2, FLOOR),
        place(3, DOOR),
        place(4, SIGN),
    ]

    arrows = 6
    smokes = 3
    for frame in range(EVAC_FRAMES):
        # floor chevrons slide towards the door, one spacing every 12 frames
        for i in range(arrows):
            x = 10 + 42 * ((i + (frame % 12) / 12.0) % arrows)
            ax, ay = px(x, 216)
            tags.append(place(10 + i, FLOOR_ARROW if frame == 0 else None, ax, ay))

        # smoke drifts under the ceiling and grows
        for i in range(smokes):
            u = ((frame / 36.0) + i / smokes) % 1.0
            sx, sy = px(-10 + 200 * u, 70 + 8 * math.sin(2 * math.pi * (u + i / 3.0)))
            grow = 0.8 + 1.2 * u
            tags.append(place(20 + i, SMOKE if frame == 0 else None, sx, sy, (grow, grow)))

        # the person walks from the left to the door and through it
        t = min(1.0, frame / (EVAC_FRAMES - 8))
        bx, by = px(WALK_START + (WALK_END - WALK_START) * t, 190)
        tags.append(place(30, BODY if frame == 0 else None, bx, by))
        legs = LEGS_A if (frame // 3) % 2 == 0 else LEGS_B
        if frame == 0:
            tags.append(place(31, legs, bx, by))
        else:
            tags.append(place_replace(31, legs, bx, by))
        if frame == 0:
            tags.append(place(40, WALL_PIECE))
        if frame == EVAC_FRAMES - 1:
            # rounds = rounds + 1; trace("exit reached");
            tags.append(actions(push_string("rounds"), push_string("rounds"),
                                (GET_VARIABLE, b""), (INCREMENT, b""), (SET_VARIABLE, b""),
                                push_string("exit reached"), (TRACE, b"")))
        tags.append(tag(SHOW_FRAME))
    tags.append(tag(END))

    body = rect(0, WIDTH * TWIPS, 0, HEIGHT * TWIPS)
    body += struct.pack("<HH", FRAME_RATE << 8, EVAC_FRAMES)
    body += b"".join(tags)
    length = 8 + len(body)
    return b"FWS" + bytes([SWF_VERSION]) + struct.pack("<I", length) + body


MOVIES = {"extinguisher": (build, FRAME_COUNT), "evacuation": (build_evacuation, EVAC_FRAMES)}


def main(argv):
    args = argv[1:]
    name = "extinguisher"
    if len(args) == 2 and args[0] in MOVIES:
        name = args.pop(0)
    if len(args) != 1:
        sys.stderr.write("usage: make_swf.py [extinguisher|evacuation] OUTPUT.swf\n")
        return 2
    make, frames = MOVIES[name]
    data = make()
    with open(args[0], "wb") as f:
        f.write(data)
    print("%s: %d bytes, %d frames" % (args[0], len(data), frames))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
