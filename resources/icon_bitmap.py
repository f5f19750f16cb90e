"""Writes a bitmap resource as the modules embed it: a 24-bit, uncompressed
Windows bitmap, bottom row first (layer icons are 16 x 16). The scripts
beside each module's resources draw the picture, rows of (red, green, blue)
tuples, and call write_bitmap."""

import struct

SIZE = 16


def write_bitmap(path, picture):
    width = len(picture[0])
    height = len(picture)
    stride = (width * 24 + 31) // 32 * 4
    pixels = bytearray()
    for row in reversed(picture):  # bottom row first
        line = bytearray()
        for red, green, blue in row:
            line += bytes((blue, green, red))
        pixels += line + bytes(stride - len(line))
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)
