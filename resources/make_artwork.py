#!/usr/bin/env python3
"""Draws Corvane's icons and the About background into the folder given as argument.

All artwork is simple geometry drawn here, so the build needs no image files or tools.
"""
import math
import os
import struct
import sys

TEAL = (0x1F, 0x8A, 0x8C)
DARK = (0x22, 0x2B, 0x36)
LIGHT = (0xF4, 0xF6, 0xF8)
GREY = (0x9A, 0xA3, 0xAD)
WHITE = (0xFF, 0xFF, 0xFF)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def shape(self, inside, colour, samples=4):
        """Paints every pixel covered by the predicate inside(x, y), with coverage blending."""
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hits += 1
                if hits:
                    self.blend(x, y, colour, hits / (samples * samples))

    def blend(self, x, y, colour, alpha):
        r, g, b, a = self.px[y][x]
        na = alpha + a / 255.0 * (1 - alpha)
        if na <= 0:
            return
        mix = lambda c, d: int((c * alpha + d * (a / 255.0) * (1 - alpha)) / na)
        self.px[y][x] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), int(na * 255))


def px(value):
    """A size rounded half up, as the program scales its sizes."""
    return int(value + 0.5)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r1, r2):
    return lambda x, y: r1 * r1 <= (x - cx) ** 2 + (y - cy) ** 2 <= r2 * r2


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def pointer_arrow(ox, oy, s):
    """The classic arrow outline, scaled by s, tip at (ox, oy)."""
    pts = [(0, 0), (0, 16), (4, 12), (7, 19), (9, 18), (6, 11), (11, 11)]
    poly = [(ox + px * s, oy + py * s) for px, py in pts]

    def inside(x, y):
        c = False
        j = len(poly) - 1
        for i in range(len(poly)):
            xi, yi = poly[i]
            xj, yj = poly[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return inside


def favicon(size):
    c = Canvas(size, size)
    s = size / 32.0
    c.shape(rounded_rect(1 * s, 1 * s, 31 * s, 31 * s, 7 * s), TEAL)
    c.shape(ring(16 * s, 16 * s, 6.5 * s, 10.5 * s), WHITE)
    c.shape(lambda x, y: x > 16 * s and abs(y - 16 * s) < 4 * s, TEAL)
    c.shape(pointer_arrow(17 * s, 12 * s, 0.75 * s), DARK)
    return c


def switch(on, s=1):
    c = Canvas(px(76 * s), px(36 * s))
    c.shape(rounded_rect(1 * s, 1 * s, 75 * s, 35 * s, 17 * s), TEAL if on else GREY)
    c.shape(circle((57 if on else 19) * s, 18 * s, 13 * s), WHITE)
    return c


def question_mark(s=1):
    c = Canvas(px(20 * s), px(19 * s))
    c.shape(circle(10 * s, 9.5 * s, 9 * s), TEAL)
    c.shape(ring(10 * s, 7 * s, 2.2 * s, 4 * s), WHITE)
    c.shape(lambda x, y: 5 * s < y < 9 * s and x < 10 * s, TEAL)
    c.shape(lambda x, y: 9.2 * s <= x <= 10.8 * s and 9 * s <= y <= 12 * s, WHITE)
    c.shape(circle(10 * s, 14.5 * s, 1.2 * s), WHITE)
    return c


def logo(size):
    c = Canvas(size, size)
    m = size / 2.0
    c.shape(circle(m, m, m - 1), DARK)
    c.shape(ring(m, m, m * 0.45, m * 0.7), TEAL)
    c.shape(lambda x, y: x > m and abs(y - m) < m * 0.28, DARK)
    c.shape(pointer_arrow(m * 1.05, m * 0.72, m / 22.0), WHITE)
    return c


def hand(size):
    c = Canvas(size, size)
    s = size / 79.0
    c.shape(rounded_rect(4 * s, 4 * s, 75 * s, 75 * s, 14 * s), LIGHT)
    for i, top in enumerate((20, 12, 10, 14)):
        x0 = (22 + i * 10) * s
        c.shape(rounded_rect(x0, top * s, x0 + 8 * s, 48 * s, 4 * s), TEAL)
    c.shape(rounded_rect(20 * s, 38 * s, 60 * s, 66 * s, 10 * s), TEAL)
    c.shape(rounded_rect(10 * s, 34 * s, 24 * s, 42 * s, 4 * s), TEAL)
    return c


def write_ico(path, canvases):
    """Writes 32-bit images with alpha (and their AND masks) into one icon file."""
    images = []
    for c in canvases:
        header = struct.pack('<IiiHHIIiiII', 40, c.w, c.h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        pixels = bytearray()
        for y in reversed(range(c.h)):
            for x in range(c.w):
                r, g, b, a = c.px[y][x]
                pixels += bytes((b, g, r, a))
        row = ((c.w + 31) // 32) * 4
        mask = bytearray()
        for y in reversed(range(c.h)):
            bits = bytearray(row)
            for x in range(c.w):
                if c.px[y][x][3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        images.append((c, header + pixels + mask))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, data in images:
        out += struct.pack('<BBBBHHII', c.w % 256, c.h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


def write_bmp(path, w, h):
    """A calm gradient with a few rings: the About window's background."""
    row = (w * 3 + 3) // 4 * 4
    body = bytearray()
    for y in reversed(range(h)):
        line = bytearray()
        for x in range(w):
            t = y / h
            r, g, b = (int(DARK[i] * (1 - t) + TEAL[i] * t) for i in range(3))
            d = math.hypot(x - w * 0.8, y - h * 0.3)
            if int(d) % 40 < 2:
                r, g, b = min(r + 30, 255), min(g + 30, 255), min(b + 30, 255)
            line += bytes((b, g, r))
        body += line + bytes(row - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + body)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, 'favicon.ico'), [favicon(16), favicon(32), favicon(48)])
    # The pictures of the windows come at 100 %, 150 % and 200 %: windows are laid out for their
    # monitor's DPI, and the system picks the nearest image for the size asked.
    scales = (1, 1.5, 2)
    write_ico(os.path.join(out, 'switch_off.ico'), [switch(False, s) for s in scales])
    write_ico(os.path.join(out, 'switch_on.ico'), [switch(True, s) for s in scales])
    write_ico(os.path.join(out, 'question_mark.ico'), [question_mark(s) for s in scales])
    write_ico(os.path.join(out, 'logo.ico'), [logo(px(79 * s)) for s in scales])
    write_ico(os.path.join(out, 'config_header.ico'), [logo(48)])
    write_ico(os.path.join(out, 'hand.ico'), [hand(px(79 * s)) for s in scales])
    write_bmp(os.path.join(out, 'about_background.bmp'), 480, 320)


if __name__ == '__main__':
    main()
