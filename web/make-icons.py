#!/usr/bin/env python3
"""Draws the page's icons (a hut under a low sun) into web/icons/ as PNGs.

Plain Python, no imaging library: each pixel averages a 3x3 grid of samples.
Run it again after changing the picture; the PNGs are committed.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SKY_TOP, SKY_LOW = (243, 181, 98), (224, 123, 57)
SUN = (255, 241, 193)
HILL, GROUND = (122, 139, 60), (93, 64, 48)
HUT, POLE, DOOR = (138, 75, 42), (92, 52, 30), (43, 29, 20)


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def near_segment(x, y, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2


def scene_colour(x, y):
    """The picture in unit coordinates, y down; None outside it."""
    if in_triangle(x, y, (0.40, 0.58), (0.35, 0.74), (0.45, 0.74)):
        return DOOR
    if in_triangle(x, y, (0.40, 0.36), (0.17, 0.74), (0.63, 0.74)):
        return HUT
    if near_segment(x, y, (0.40, 0.36), (0.33, 0.27), 0.025) or near_segment(x, y, (0.40, 0.36), (0.47, 0.27), 0.025):
        return POLE
    if y > 0.80 + 0.02 * math.sin(x * 9.0):
        return GROUND
    if y > 0.72 - 0.08 * math.sin(x * 3.1 + 0.4):
        return HILL
    if math.hypot(x - 0.68, y - 0.38) < 0.13:
        return SUN
    t = max(0.0, min(1.0, y / 0.8))
    return tuple(round(SKY_TOP[i] + (SKY_LOW[i] - SKY_TOP[i]) * t) for i in range(3))


def in_rounded_square(x, y, radius):
    cx, cy = min(max(x, radius), 1 - radius), min(max(y, radius), 1 - radius)
    return math.hypot(x - cx, y - cy) <= radius


def render(size, maskable):
    rows = []
    n = 3
    for py in range(size):
        row = bytearray([0])  # filter type: none
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    if maskable:
                        # The launcher's mask keeps the middle 80 %: the picture sits inside it.
                        c = scene_colour(0.5 + (x - 0.5) / 0.8, 0.5 + (y - 0.5) / 0.8)
                    elif in_rounded_square(x, y, 0.18):
                        c = scene_colour(x, y)
                    else:
                        continue
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 1
            if acc[3]:
                row += bytes([acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], 255 * acc[3] // (n * n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = zlib.compress(b"".join(rows), 9)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def main():
    out = os.path.join(HERE, "icons")
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in [("icon-180.png", 180, False), ("icon-192.png", 192, False),
                                 ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)]:
        write_png(os.path.join(out, name), size, render(size, maskable))
        print("wrote", os.path.join("web", "icons", name))


if __name__ == "__main__":
    main()
