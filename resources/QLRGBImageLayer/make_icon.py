#!/usr/bin/env python3
"""Draws icon.bmp, the RGB image layer's 16 x 16 icon: a framed picture of a
sky with a sun over green hills, on a magenta background that the icon
drawing treats as transparent (its top-left pixel)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from icon_bitmap import SIZE, write_bitmap  # noqa: E402

MAGENTA = (255, 0, 255)
FRAME = (48, 48, 64)
SUN = (248, 208, 48)
HILL = (56, 160, 72)
FIRST = 1   # the frame's first row and column
LAST = 14   # its last


def sky(y):
    return (96 + 8 * y, 160 + 4 * y, 240)


def draw():
    picture = [[MAGENTA] * SIZE for _ in range(SIZE)]
    for y in range(FIRST, LAST + 1):
        for x in range(FIRST, LAST + 1):
            if x in (FIRST, LAST) or y in (FIRST, LAST):
                colour = FRAME
            elif (x - 10) ** 2 + (y - 5) ** 2 <= 4:
                colour = SUN
            elif y >= 10 - abs(x - 6) // 2:
                colour = HILL
            else:
                colour = sky(y)
            picture[y][x] = colour
    return picture


if __name__ == "__main__":
    write_bitmap(sys.argv[1] if len(sys.argv) > 1 else "icon.bmp", draw())
