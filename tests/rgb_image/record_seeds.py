#!/usr/bin/env python3
"""Writes the seed corpus of the RGB image record fuzz target:
    python3 tests/rgb_image/record_seeds.py fuzz/corpus/rgb_image_record
Records as the model writes them (8-bit truecolour with alpha, not
interlaced, image data in chunks of at most 8192 bytes), every row filter,
the empty picture's signature-and-end form, a record followed by the next
record's bytes; then the other forms of PNG the model refuses and damaged
records. Only the standard library is used, so the seeds do not depend on
the reader under test."""

import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
IMAGE_DATA_CHUNK = 8192


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def header(width, height, depth=8, colour=6, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


def pixel(x, y):
    """Red, green, blue and alpha that differ from pixel to pixel."""
    return bytes(((x * 37 + y * 11) & 255, (x * 5 + y * 73) & 255, (x * y * 3 + 17) & 255, (255 - x * 9) & 255))


def rows(width, height, filters=(0,), bytes_per_pixel=4, source=pixel):
    """Each row with its filter byte; filters other than 0 store the raw
    bytes differenced as the filter asks, so that every filter is decoded."""
    out = bytearray()
    previous = bytes(width * bytes_per_pixel)
    for y in range(height):
        raw = b"".join(source(x, y) for x in range(width))
        kind = filters[y % len(filters)]
        filtered = bytearray()
        for i, value in enumerate(raw):
            left = raw[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
            up = previous[i]
            upper_left = previous[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
            if kind == 0:
                predicted = 0
            elif kind == 1:
                predicted = left
            elif kind == 2:
                predicted = up
            elif kind == 3:
                predicted = (left + up) // 2
            else:
                estimate = left + up - upper_left
                distances = (abs(estimate - left), abs(estimate - up), abs(estimate - upper_left))
                predicted = (left, up, upper_left)[distances.index(min(distances))]
            filtered.append((value - predicted) & 255)
        out += bytes((kind,)) + filtered
        previous = raw
    return bytes(out)


def record(width, height, data, level=6, **form):
    compressed = zlib.compress(data, level)
    chunks = b"".join(chunk(b"IDAT", compressed[at:at + IMAGE_DATA_CHUNK])
                      for at in range(0, len(compressed), IMAGE_DATA_CHUNK))
    return SIGNATURE + header(width, height, **form) + chunks + chunk(b"IEND", b"")


def noise(x, y):
    return struct.pack("<I", ((x * 7919 + y * 104729) * 2654435761) & 0xFFFFFFFF)


def seeds():
    three_by_two = record(3, 2, rows(3, 2))
    yield "three-by-two.rec", three_by_two
    yield "every-filter.rec", record(5, 10, rows(5, 10, filters=(0, 1, 2, 3, 4)))
    yield "transparent.rec", record(16, 16, rows(16, 16, source=lambda x, y: bytes(4)))
    yield "several-chunks.rec", record(48, 48, rows(48, 48, source=noise), level=0)
    yield "empty-picture.rec", SIGNATURE + chunk(b"IEND", b"")
    yield "followed-by-mask.rec", three_by_two + struct.pack("<ii", 3, 2) + bytes(8)
    # Adam7 passes 1, 4 and 6 hold one pixel each of a 3 x 2 picture, pass 7 its second row.
    yield "interlaced.rec", record(3, 2, rows(1, 1) * 3 + rows(3, 1), interlace=1)
    yield "truecolour-without-alpha.rec", record(3, 2, rows(3, 2, bytes_per_pixel=3,
                                                             source=lambda x, y: pixel(x, y)[:3]), colour=2)
    yield "sixteen-bit.rec", record(3, 2, rows(3, 2, bytes_per_pixel=8, source=lambda x, y: pixel(x, y) * 2),
                                    depth=16)
    yield "larger-than-its-bytes.rec", record(16384, 16384, rows(3, 2))
    yield "bad-header-crc.rec", three_by_two[:29] + b"\0\0\0\0" + three_by_two[33:]
    yield "cut-in-image-data.rec", three_by_two[:48]


def main():
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
