#!/usr/bin/env python3
"""Draws the page's home-screen icons (192 and 512 px PNG): the aim marker on an orbit ring over
the night sky the game is played under. Plain Python, no image library. Usage: make_icons.py DIR"""
import math
import os
import struct
import sys
import zlib

SKY_TOP = (22, 48, 88)
SKY_BOTTOM = (8, 18, 36)
RING = (120, 200, 255)
MARKER = (255, 255, 255)
LASER = (255, 72, 64)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def over(base, colour, alpha):
    alpha = max(0.0, min(1.0, alpha))
    return mix(base, colour, alpha)


def pixel(x, y, size):
    # Coordinates from -1 to 1, y up; a quarter of a pixel's width softens every edge.
    u = (x + 0.5) / size * 2 - 1
    v = 1 - (y + 0.5) / size * 2
    edge = 2.0 / size
    colour = mix(SKY_TOP, SKY_BOTTOM, (1 - v) / 2)
    r = math.hypot(u, v)
    # The orbit: a tilted ellipse round the middle.
    a, b, tilt = 0.78, 0.30, math.radians(-18)
    eu = u * math.cos(tilt) - v * math.sin(tilt)
    ev = u * math.sin(tilt) + v * math.cos(tilt)
    ring = abs(math.hypot(eu / a, ev / b) - 1) * b
    colour = over(colour, RING, 1 - (ring - 0.018) / edge)
    # The aim marker: a circle with four ticks, and the laser's red dot in its middle.
    colour = over(colour, MARKER, 1 - (abs(r - 0.36) - 0.035) / edge)
    for du, dv in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        along = u * du + v * dv
        across = abs(u * dv - v * du)
        if 0.22 < along < 0.52:
            colour = over(colour, MARKER, 1 - (across - 0.03) / edge)
    colour = over(colour, LASER, 1 - (r - 0.09) / edge)
    return colour


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y, size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def main() -> int:
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(png(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
