#!/usr/bin/env python3
"""Writes tiles.png: a 64 x 64 RGBA picture of 4 x 4 tiles of 16 x 16 pixels,
each a ground colour with a darker arrow pointing up and to the left, so that
mirrored, flipped and turned tips can be told apart when drawn."""
import struct
import zlib

SIDE = 16
GRID = 4
COLOURS = [
    (94, 160, 72), (120, 180, 90), (64, 120, 200), (40, 90, 170),
    (200, 180, 120), (170, 150, 100), (150, 150, 150), (110, 110, 110),
    (220, 120, 60), (190, 90, 40), (240, 220, 80), (210, 190, 60),
    (160, 90, 160), (130, 60, 130), (230, 230, 230), (60, 60, 60),
]


def pixel(tile, x, y):
    red, green, blue = COLOURS[tile]
    arrow = (y == 2 and 2 <= x < 10) or (x == 2 and 2 <= y < 10) or (x == y and 2 <= x < 12)
    border = x == 0 or y == 0 or x == SIDE - 1 or y == SIDE - 1
    if arrow:
        return (red // 3, green // 3, blue // 3, 255)
    if border:
        return (min(red + 30, 255), min(green + 30, 255), min(blue + 30, 255), 255)
    return (red, green, blue, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    size = SIDE * GRID
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            tile = (y // SIDE) * GRID + x // SIDE
            rows.extend(pixel(tile, x % SIDE, y % SIDE))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open("tiles.png", "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
