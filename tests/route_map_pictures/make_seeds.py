#!/usr/bin/env python3
"""Writes the seeds of the route map picture fuzz corpora:
fuzz/corpus/route_map_bitmap (bitmap files) and
fuzz/corpus/route_map_picture_plugin (a plug-in's answers, laid out as
fuzz/route_map_picture_plugin.cpp reads them)."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "corpus")
COLOURS = [0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF,
           0x800000, 0x008000, 0x000080, 0x808000, 0x008080, 0x800080, 0x808080, 0x123456]


def dib(width, height, bits, table, top_down=False, used=None, header_size=40, compression=0):
    """Information header, colour table and rows of a width x height picture."""
    stride = (width * bits + 31) // 32 * 4
    rows = b""
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            value = (x + 2 * y) % (len(table) if table else len(COLOURS))
            if bits <= 8:
                bit = x * bits
                row[bit // 8] |= value << (8 - bits - bit % 8)
            else:
                at = x * bits // 8
                row[at:at + 3] = struct.pack("<I", COLOURS[value])[:3]
        rows += bytes(row)
    if not top_down:
        rows = b"".join(rows[i * stride:(i + 1) * stride] for i in reversed(range(height)))
    header = struct.pack("<IiiHHIIiiII", header_size, width, -height if top_down else height, 1, bits,
                         compression, len(rows), 2835, 2835, len(table) if used is None else used, 0)
    header += bytes(header_size - 40)
    colour_table = b"".join(struct.pack("<I", c) for c in table)
    return header + colour_table, rows


def bitmap_file(width, height, bits, table, **options):
    header, rows = dib(width, height, bits, table, **options)
    offset = 14 + len(header)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + rows


def answer(width, height, header, rows, info_result=0, picture_result=0, text=0):
    def block(data):
        if data is None:
            return struct.pack("<H", 0xFFFF)
        if data == "again":
            return struct.pack("<H", 0xFFFE)
        return struct.pack("<H", len(data)) + data
    return (struct.pack("<BiiBB", info_result, width, height, text, picture_result) + block(header) +
            block(rows))


def write(folder, name, data):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as out:
        out.write(data)


def bitmaps():
    write("route_map_bitmap", "mono-5x3.bmp", bitmap_file(5, 3, 1, COLOURS[:2]))
    write("route_map_bitmap", "four-colours-top-down.bmp", bitmap_file(5, 3, 2, COLOURS[:4], top_down=True))
    write("route_map_bitmap", "sixteen-colours-used-0.bmp", bitmap_file(5, 3, 4, COLOURS, used=0))
    write("route_map_bitmap", "eight-bits-3-used.bmp", bitmap_file(5, 3, 8, COLOURS[:3]))
    write("route_map_bitmap", "true-colour.bmp", bitmap_file(5, 3, 24, []))
    write("route_map_bitmap", "four-bytes-top-down.bmp", bitmap_file(5, 3, 32, [], top_down=True))
    write("route_map_bitmap", "v5-header.bmp", bitmap_file(3, 2, 24, [], header_size=124))
    write("route_map_bitmap", "sixteen-bits.bmp", bitmap_file(3, 2, 16, []))
    write("route_map_bitmap", "run-length.bmp", bitmap_file(3, 2, 8, COLOURS[:4], compression=1))
    write("route_map_bitmap", "palette-overflow.bmp", bitmap_file(3, 2, 4, COLOURS, used=17))
    write("route_map_bitmap", "rows-cut-short.bmp", bitmap_file(5, 3, 24, [])[:-1])


def answers():
    header, rows = dib(3, 2, 24, [])
    write("route_map_picture_plugin", "true-colour", answer(3, 2, header, rows))
    write("route_map_picture_plugin", "true-colour-with-text", answer(3, 2, header, rows, text=1))
    h8, r8 = dib(3, 2, 8, COLOURS[:4])
    write("route_map_picture_plugin", "eight-bits", answer(3, 2, h8, r8))
    h4, r4 = dib(5, 3, 4, COLOURS, top_down=True)
    write("route_map_picture_plugin", "four-bits-top-down", answer(5, 3, h4, r4))
    h32, r32 = dib(3, 2, 32, [])
    write("route_map_picture_plugin", "four-bytes", answer(3, 2, h32, r32))
    write("route_map_picture_plugin", "null-header", answer(3, 2, None, rows))
    write("route_map_picture_plugin", "same-block-twice", answer(3, 2, header, "again"))
    write("route_map_picture_plugin", "rows-short", answer(3, 2, header, rows[:-1]))
    write("route_map_picture_plugin", "other-size-than-told", answer(4, 2, header, rows))
    write("route_map_picture_plugin", "info-fails", answer(3, 2, header, rows, info_result=1))
    write("route_map_picture_plugin", "absurd-size", answer(0x7FFFFFFF, 2, header, rows))


if __name__ == "__main__":
    bitmaps()
    answers()
