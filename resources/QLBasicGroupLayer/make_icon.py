#!/usr/bin/env python3
"""Draws icon.bmp, the group layer's 16 x 16 icon: two stacked sheets, the
front one yellow, the back one light blue, on a magenta background that the
icon drawing treats as transparent (its top-left pixel)."""

import struct
import sys

SIZE = 16
MAGENTA = (255, 0, 255)
NAVY = (0, 0, 128)
LIGHT_BLUE = (160, 200, 255)
BROWN = (128, 64, 0)
YELLOW = (255, 224, 64)


def sheet(picture, left, top, right, bottom, border, fill):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            picture[y][x] = border if edge else fill


def main(path):
    picture = [[MAGENTA] * SIZE for _ in range(SIZE)]
    sheet(picture, 5, 1, 14, 10, NAVY, LIGHT_BLUE)
    sheet(picture, 1, 5, 10, 14, BROWN, YELLOW)
    stride = (SIZE * 24 + 31) // 32 * 4
    pixels = bytearray()
    for row in reversed(picture):  # bottom row first
        line = bytearray()
        for red, green, blue in row:
            line += bytes((blue, green, red))
        pixels += line + bytes(stride - len(line))
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "icon.bmp")
