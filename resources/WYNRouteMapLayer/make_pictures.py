#!/usr/bin/env python3
"""Draws the route map layer's bitmap resources, each on a magenta
background that the route map treats as transparent (its top-left pixel):
106.bmp, the 21 x 21 link picture, a stretch of track repeated along every
link; 107.bmp, the 21 x 21 connection picture where a link meets a
station; 108.bmp, the 32 x 32 station; 109.bmp, the layer kind's 16 x 16
icon, three stations joined by links."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from icon_bitmap import write_bitmap  # noqa: E402

MAGENTA = (255, 0, 255)
RAIL = (64, 64, 72)
SLEEPER = (150, 110, 60)
WHITE = (255, 255, 255)
DARK = (32, 32, 48)
RED = (200, 40, 40)


def blank(width, height):
    return [[MAGENTA] * width for _ in range(height)]


def link():
    picture = blank(21, 21)
    for x in range(21):
        for y in range(6, 15):
            if x % 5 in (1, 2):
                picture[y][x] = SLEEPER
        picture[8][x] = RAIL
        picture[12][x] = RAIL
    return picture


def disc(picture, cx, cy, radius, colour):
    for y, row in enumerate(picture):
        for x in range(len(row)):
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                row[x] = colour


def connection():
    picture = blank(21, 21)
    disc(picture, 10, 10, 7, DARK)
    disc(picture, 10, 10, 4, RED)
    return picture


def station():
    picture = blank(32, 32)
    for y in range(3, 29):
        for x in range(3, 29):
            edge = x in (3, 28) or y in (3, 28)
            picture[y][x] = DARK if edge else WHITE
    disc(picture, 15.5, 15.5, 6, RED)
    return picture


def icon():
    picture = blank(16, 16)
    for x in range(3, 13):
        picture[3][x] = RAIL
    for i in range(10):
        picture[3 + i][12 - i] = RAIL
    for cx, cy in ((3, 3), (12, 3), (3, 12)):
        disc(picture, cx, cy, 2, RED)
    return picture


if __name__ == "__main__":
    folder = os.path.dirname(os.path.abspath(__file__))
    for number, draw in ((106, link), (107, connection), (108, station), (109, icon)):
        write_bitmap(os.path.join(folder, "%d.bmp" % number), draw())
