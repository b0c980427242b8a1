#!/usr/bin/env python3
"""Draws the pictures of examples/picnic.twk and of the manual (indexed PNGs, console colours).

Every picture in the tree that a program converts is drawn here, from shapes, so that it can be
redrawn and changed: python3 scripts/draw-example-pictures.py (from the top folder).
"""
import math
import struct
import zlib
from pathlib import Path

LEVELS = [0, 36, 73, 109, 146, 182, 219, 255]  # the console's eight levels a channel


def colour(r, g, b):
    return (LEVELS[r], LEVELS[g], LEVELS[b])


def write_png(path, width, height, palette, transparent, pixel):
    """An indexed PNG: pixel(x, y) gives the index; `transparent` lists indices with alpha 0."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(pixel(x, y) for x in range(width)) for y in range(height))
    alpha = bytes(0 if i in transparent else 255 for i in range(len(palette)))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)) +
           chunk(b"PLTE", b"".join(bytes(c) for c in palette)) + chunk(b"tRNS", alpha) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    Path(path).write_bytes(png)


# The meadow: sky, sun, clouds, two lines of hills and a path of stones (palette 0).
MEADOW = [colour(0, 0, 0), colour(3, 5, 7), colour(2, 4, 7), colour(7, 7, 7), colour(7, 7, 2), colour(7, 6, 0),
          colour(2, 6, 1), colour(1, 4, 1), colour(0, 3, 0), colour(5, 3, 1), colour(4, 2, 0), colour(6, 6, 5),
          colour(4, 4, 4), colour(6, 6, 7), colour(0, 0, 0), colour(0, 0, 0)]


def meadow_pixel(x, y):
    if y >= 184:
        stone = (x // 16 + y // 8) % 2 == 0 and (x % 16) in range(2, 14) and (y % 8) in range(1, 7)
        return 11 if stone else 12 if (x % 16 == 0 or y % 8 == 0) else 10 if y < 192 else 9
    far_hill = 120 + 10 * math.sin(x / 24.0)
    near_hill = 150 + 14 * math.sin(x / 40.0 + 1.0)
    if y >= near_hill:
        return 8 if y < near_hill + 2 else 7
    if y >= far_hill:
        return 6
    if (x - 264) ** 2 + (y - 40) ** 2 <= 18 ** 2:
        return 5 if (x - 264) ** 2 + (y - 40) ** 2 > 14 ** 2 else 4
    for cx, cy, r in ((72, 48, 14), (92, 44, 18), (112, 50, 12), (180, 80, 10), (196, 76, 14)):
        if (x - cx) ** 2 + ((y - cy) * 1.6) ** 2 <= r * r:
            return 3 if y < cy + 4 else 13
    return 2 if y < 64 else 1


# The walker: a small figure of 2 x 2 tiles in palette 1 (indices 16 to 31; 16 is transparent).
HERO = [colour(0, 0, 0)] * 16 + [colour(0, 0, 0), colour(7, 5, 4), colour(7, 0, 0), colour(0, 0, 5),
                                 colour(2, 1, 0), colour(7, 7, 7), colour(0, 0, 0)] + [colour(0, 0, 0)] * 9
HERO_ROWS = [
    "................",
    "......4444......",
    ".....444444.....",
    ".....411114.....",
    ".....161161.....",
    ".....111111.....",
    "......1111......",
    ".....222222.....",
    "....22222222....",
    "...1.222222.1...",
    "......2222......",
    "......3333......",
    "......3..3......",
    "......3..3......",
    ".....44..44.....",
    "................",
]


def hero_pixel(x, y):
    c = HERO_ROWS[y][x]
    return 16 if c == "." else 16 + int(c)


def main():
    top = Path(__file__).resolve().parent.parent
    write_png(top / "examples/pictures/meadow.png", 320, 224, MEADOW, {0}, meadow_pixel)
    write_png(top / "examples/pictures/walker.png", 16, 16, HERO, set(range(16)) | {16}, hero_pixel)
    write_png(top / "docs/manual/files/walker.png", 16, 16, HERO, set(range(16)) | {16}, hero_pixel)


if __name__ == "__main__":
    main()
