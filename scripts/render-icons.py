#!/usr/bin/env python3
# Renders data/icons/tarnwick.svg (rectangles, optionally rounded, filled with one colour) into the
# PNG sizes the desktop wants; run it after changing the SVG. Only the standard library is used.
import re, struct, sys, zlib
from pathlib import Path

ICONS = Path(__file__).resolve().parent.parent / "data" / "icons"
SIZES = [16, 24, 32, 48, 64, 128, 256]
SUPERSAMPLE = 4

def rects(svg):
    for m in re.finditer(r"<rect ([^>]*)/>", svg):
        a = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
        colour = a["fill"].lstrip("#")
        yield (float(a["x"]), float(a["y"]), float(a["width"]), float(a["height"]),
               float(a.get("rx", 0)), tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4)))

def inside(px, py, x, y, w, h, r):
    if not (x <= px < x + w and y <= py < y + h):
        return False
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r

def render(shapes, box, size):
    n = size * SUPERSAMPLE
    scale = box / n
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(SUPERSAMPLE):
                for si in range(SUPERSAMPLE):
                    px = (i * SUPERSAMPLE + si + 0.5) * scale
                    py = (j * SUPERSAMPLE + sj + 0.5) * scale
                    colour = None
                    for x, y, w, h, r, c in shapes:
                        if inside(px, py, x, y, w, h, r):
                            colour = c
                    if colour:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 255
            samples = SUPERSAMPLE * SUPERSAMPLE
            covered = acc[3] // 255
            if covered:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, acc[3] // samples])
            else:
                row += bytes(4)
        rows.append(bytes([0]) + bytes(row))
    return b"".join(rows)

def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")

def main():
    svg = (ICONS / "tarnwick.svg").read_text()
    box = float(re.search(r'viewBox="0 0 (\d+)', svg).group(1))
    shapes = list(rects(svg))
    for size in SIZES:
        (ICONS / f"tarnwick-{size}.png").write_bytes(png(size, render(shapes, box, size)))
    return 0

if __name__ == "__main__":
    sys.exit(main())
