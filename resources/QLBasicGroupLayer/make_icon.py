#!/usr/bin/env python3
"""Draws icon.bmp, the group layer's 16 x 16 icon: two stacked sheets, the
front one yellow, the back one light blue, on a magenta background that the
icon drawing treats as transparent (its top-left pixel)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from icon_bitmap import SIZE, write_bitmap  # noqa: E402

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


def draw():
    picture = [[MAGENTA] * SIZE for _ in range(SIZE)]
    sheet(picture, 5, 1, 14, 10, NAVY, LIGHT_BLUE)
    sheet(picture, 1, 5, 10, 14, BROWN, YELLOW)
    return picture


if __name__ == "__main__":
    write_bitmap(sys.argv[1] if len(sys.argv) > 1 else "icon.bmp", draw())
