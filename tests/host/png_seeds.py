#!/usr/bin/env python3
"""Writes the seed corpus of the PNG picture fuzz target:
    python3 tests/host/png_seeds.py fuzz/corpus/png_picture
Small sound pictures of every colour type and bit depth, with and without a
transparency chunk, interlaced and not, every row filter; then damaged ones
and ones whose size is refused. Only the standard library is used, so the
seeds do not depend on the reader under test."""

import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def header(width, height, depth, colour, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def sample(x, y, channel, depth, colour):
    """A value that differs from pixel to pixel and channel to channel."""
    top = (1 << depth) - 1
    if colour == 3:
        return (x + 3 * y) % (top + 1) if depth < 8 else (x * 7 + y * 3) % 6
    return (x * 37 + y * 91 + channel * 53 + (x * y) % 7) * 2654435761 % (top + 1)


def pack_row(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out = bytearray()
    per_byte = 8 // depth
    for start in range(0, len(samples), per_byte):
        byte = 0
        group = samples[start:start + per_byte]
        for index, value in enumerate(group):
            byte |= value << (8 - depth * (index + 1))
        out.append(byte)
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bytes_per_pixel, filters):
    """Each row with its filter byte; filters cycles through the types."""
    out = bytearray()
    previous = bytes(len(rows[0])) if rows else b""
    for index, row in enumerate(rows):
        kind = filters[index % len(filters)]
        out.append(kind)
        for i, value in enumerate(row):
            left = row[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
            up = previous[i]
            corner = previous[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]
            out.append((value - predictor) & 0xFF)
        previous = row
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def image_data(width, height, depth, colour, interlace=False, filters=(0,)):
    channels = CHANNELS[colour]
    bytes_per_pixel = max(1, channels * depth // 8)

    def rows_of(xs, ys):
        return [pack_row([sample(x, y, c, depth, colour) for x in xs for c in range(channels)], depth) for y in ys]

    if not interlace:
        return filter_rows(rows_of(range(width), range(height)), bytes_per_pixel, filters)
    out = b""
    for x0, y0, dx, dy in ADAM7:
        xs, ys = range(x0, width, dx), range(y0, height, dy)
        if len(xs) and len(ys):
            out += filter_rows(rows_of(xs, ys), bytes_per_pixel, filters)
    return out


def palette(entries):
    return chunk(b"PLTE", bytes((i * 40) % 256 for i in range(entries * 3)))


def picture(width, height, depth, colour, interlace=False, extra=b"", filters=(0,), entries=None):
    data = zlib.compress(image_data(width, height, depth, colour, interlace, filters), 9)
    before = b""
    if colour == 3:
        before = palette(entries or min(1 << depth, 6))
    return (SIGNATURE + header(width, height, depth, colour, 1 if interlace else 0) + before + extra +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))


def transparency(colour, depth):
    if colour == 0:
        return chunk(b"tRNS", struct.pack(">H", sample(0, 0, 0, depth, 0)))
    if colour == 2:
        return chunk(b"tRNS", struct.pack(">HHH", *(sample(0, 0, c, depth, 2) for c in range(3))))
    return chunk(b"tRNS", bytes([0, 128, 255]))


def seeds():
    sound = {}
    for depth in (1, 2, 4, 8, 16):
        sound["grey-%d-bit" % depth] = picture(7, 5, depth, 0)
    for depth in (1, 2, 4, 8):
        sound["palette-%d-bit" % depth] = picture(9, 4, depth, 3)
    for depth in (8, 16):
        sound["grey-alpha-%d-bit" % depth] = picture(6, 5, depth, 4)
        sound["rgb-%d-bit" % depth] = picture(5, 4, depth, 2)
        sound["rgba-%d-bit" % depth] = picture(4, 6, depth, 6)
    sound["grey-8-bit-transparency"] = picture(5, 3, 8, 0, extra=transparency(0, 8))
    sound["grey-2-bit-transparency"] = picture(5, 3, 2, 0, extra=transparency(0, 2))
    sound["rgb-16-bit-transparency"] = picture(4, 3, 16, 2, extra=transparency(2, 16))
    sound["palette-4-bit-transparency"] = picture(6, 4, 4, 3, extra=transparency(3, 4))
    sound["interlaced-rgb-8-bit"] = picture(11, 9, 8, 2, interlace=True)
    sound["interlaced-palette-2-bit"] = picture(10, 10, 2, 3, interlace=True, extra=transparency(3, 2))
    sound["interlaced-grey-alpha-16-bit"] = picture(9, 7, 16, 4, interlace=True, filters=(1, 2, 3, 4))
    sound["interlaced-one-pixel"] = picture(1, 1, 8, 6, interlace=True)
    sound["rgb-with-other-chunks"] = picture(5, 4, 8, 2, extra=(
        chunk(b"gAMA", struct.pack(">I", 45455)) + chunk(b"tEXt", b"Title\x00board") +
        chunk(b"zTXt", b"Comment\x00\x00" + zlib.compress(b"tips " * 100)) + chunk(b"quOr", b"private")))
    sound["every-filter-rgba"] = picture(8, 10, 8, 6, filters=(0, 1, 2, 3, 4))
    sound["widest-grey-1-bit"] = picture(16384, 1, 1, 0)
    sound["tallest-palette-1-bit"] = picture(1, 16384, 1, 3)

    damaged = {}
    rgb = sound["rgb-8-bit"]
    idat = rgb.index(b"IDAT")
    damaged["not-a-png"] = b"GIF89a" + rgb[6:]
    damaged["signature-only"] = SIGNATURE
    damaged["idat-crc-wrong"] = rgb[:idat + 6] + bytes([rgb[idat + 6] ^ 0xFF]) + rgb[idat + 7:]
    damaged["idat-cut-short"] = rgb[:idat + 10]
    damaged["no-iend"] = rgb[:rgb.index(b"IEND") - 4]
    damaged["width-zero"] = SIGNATURE + header(0, 4, 8, 2) + chunk(b"IDAT", zlib.compress(b"")) + chunk(b"IEND", b"")
    damaged["rgb-4-bit"] = SIGNATURE + header(2, 2, 4, 2) + rgb[33:]
    damaged["palette-without-plte"] = (SIGNATURE + header(4, 4, 8, 3) +
                                       chunk(b"IDAT", zlib.compress(image_data(4, 4, 8, 3))) + chunk(b"IEND", b""))
    damaged["palette-index-beyond-plte"] = picture(4, 4, 8, 3, entries=2)
    damaged["too-little-image-data"] = (SIGNATURE + header(8, 8, 8, 6) +
                                        chunk(b"IDAT", zlib.compress(image_data(8, 3, 8, 6))) + chunk(b"IEND", b""))
    # libpng skips a chunk it does not use even before the header chunk.
    damaged["ancillary-chunk-before-header"] = (SIGNATURE + chunk(b"iHDR", struct.pack(">IIBBBBB", 4, 3, 16, 2, 0, 0, 0)) +
                                                sound["grey-1-bit"][8:])
    damaged["unknown-critical-chunk"] = rgb[:33] + chunk(b"QUOR", b"x") + rgb[33:]
    damaged["interlace-method-2"] = SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", 5, 4, 8, 2, 0, 0, 2)) + rgb[33:]
    damaged["huge-text-chunk-length"] = rgb[:33] + struct.pack(">I", 0x7FFFFFF0) + b"tEXt" + b"a\x00b" + rgb[33:]

    refused = {}
    tiny = chunk(b"IDAT", zlib.compress(b"\x00" * 8)) + chunk(b"IEND", b"")
    refused["width-16385"] = SIGNATURE + header(16385, 1, 8, 2) + tiny
    refused["height-16385"] = SIGNATURE + header(1, 16385, 1, 0) + tiny
    refused["width-2-31-minus-1"] = SIGNATURE + header(0x7FFFFFFF, 0x7FFFFFFF, 16, 6) + tiny
    refused["largest-size-cut-short"] = SIGNATURE + header(16384, 16384, 8, 6) + tiny
    return {**sound, **damaged, **refused}


def main():
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(directory, name + ".png"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
