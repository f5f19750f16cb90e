#!/usr/bin/env python3
"""Draws icon.bmp, the tip buffer's 16 x 16 icon: a 3 x 3 sheet of tiles of
different ground kinds (grass, water, sand, stone...) in a dark grid, on a
magenta background that the icon drawing treats as transparent (its
top-left pixel)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from icon_bitmap import SIZE, write_bitmap  # noqa: E402

MAGENTA = (255, 0, 255)
GRID = (48, 48, 64)
TILES = [
    [(64, 176, 64), (64, 128, 224), (224, 200, 120)],
    [(160, 160, 160), (200, 64, 48), (64, 176, 64)],
    [(224, 200, 120), (32, 112, 48), (64, 128, 224)],
]
FIRST = 2  # the grid's first line, so that the picture sits in the middle
STEP = 4   # a line and three pixels of tile


def draw():
    picture = [[MAGENTA] * SIZE for _ in range(SIZE)]
    last = FIRST + STEP * len(TILES)
    for y in range(FIRST, last + 1):
        for x in range(FIRST, last + 1):
            on_line = (x - FIRST) % STEP == 0 or (y - FIRST) % STEP == 0
            if on_line:
                picture[y][x] = GRID
            else:
                picture[y][x] = TILES[(y - FIRST) // STEP][(x - FIRST) // STEP]
    return picture




if __name__ == "__main__":
    write_bitmap(sys.argv[1] if len(sys.argv) > 1 else "icon.bmp", draw())
