#!/usr/bin/env python3
"""Draws icon.bmp, the tip canvas's 16 x 16 icon: a white sheet in a dark
frame, ruled into 3 x 3 cells, some of them laid with tiles (a road of sand
across grass, a pond), on a magenta background that the icon drawing treats
as transparent (its top-left pixel)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from icon_bitmap import SIZE, write_bitmap  # noqa: E402

MAGENTA = (255, 0, 255)
FRAME = (48, 48, 64)
RULE = (192, 192, 208)
SHEET = (255, 255, 255)
GRASS = (64, 176, 64)
SAND = (224, 200, 120)
WATER = (64, 128, 224)
# None leaves the cell blank, as a canvas cell that refers to no tip.
CELLS = [
    [GRASS, None, None],
    [SAND, SAND, SAND],
    [None, GRASS, WATER],
]
FIRST = 2  # the frame's top-left corner
STEP = 4   # a rule and three pixels of cell


def draw():
    picture = [[MAGENTA] * SIZE for _ in range(SIZE)]
    last = FIRST + STEP * len(CELLS)
    for y in range(FIRST, last + 1):
        for x in range(FIRST, last + 1):
            if x in (FIRST, last) or y in (FIRST, last):
                picture[y][x] = FRAME
            elif (x - FIRST) % STEP == 0 or (y - FIRST) % STEP == 0:
                picture[y][x] = RULE
            else:
                tile = CELLS[(y - FIRST) // STEP][(x - FIRST) // STEP]
                picture[y][x] = tile if tile else SHEET
    return picture




if __name__ == "__main__":
    write_bitmap(sys.argv[1] if len(sys.argv) > 1 else "icon.bmp", draw())
