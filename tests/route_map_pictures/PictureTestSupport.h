#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Chunk.h"
#include "fuzz/route_map_memory_chunk.h"
#include "PixelBuffer.h"
#include "support/ByteStream.h"

// Pictures and bitmaps written out by hand for the picture loading tests.
namespace pictures_test {

// A pixel as 0xAARRGGBB.
using Pixel = uint32_t;

// Shift-JIS texts written out as hex.
inline std::string Text(const char* hex)
{
    const test_support::Bytes bytes = test_support::Hex(hex);
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<Pixel> Pixels(const ql::Image32& picture)
{
    std::vector<Pixel> pixels;
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.rows[static_cast<std::size_t>(y)];
        for (int32_t x = 0; x < picture.width; ++x, row += 4)
            pixels.push_back(Pixel{row[3]} << 24 | Pixel{row[2]} << 16 | Pixel{row[1]} << 8 | row[0]);
    }
    return pixels;
}

// A picture of one pixel that a refused load must leave as it was.
inline void FillWithSentinel(ql::TImage32Buffer& picture)
{
    ASSERT_TRUE(picture.Allocate(1, 1));
    const uint8_t sentinel[4] = {0x12, 0x34, 0x56, 0x78};
    std::memcpy(picture.Get()->pixels, sentinel, 4);
}

inline std::vector<Pixel> SentinelPixels()
{
    return {0x78563412};
}

inline void Put16(std::string& bytes, std::size_t at, uint16_t value)
{
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void Put32(std::string& bytes, std::size_t at, uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        bytes[at + static_cast<std::size_t>(byte)] = static_cast<char>(value >> (8 * byte));
}

// Colours of the test picture and of colour tables, as 0xRRGGBB.
inline const std::vector<uint32_t>& Colours()
{
    static const std::vector<uint32_t> colours = {
        0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x008080, 0x800080, 0x808080, 0x123456,
    };
    return colours;
}

// A picture in the form a bitmap stores it: for 8 bits a pixel and fewer,
// indices into the colour table; otherwise colours. Top row first.
struct StoredPicture {
    int32_t width;
    int32_t height;
    std::vector<uint32_t> values;
};

// A device-independent bitmap as a file holds it after its file header:
// the 40-byte information header, the colour table, then the rows, stored
// bottom-up or top-down. A 32-bit pixel's fourth byte is 0x99, which a
// reader must not keep.
inline std::string DibBytes(const StoredPicture& picture, uint16_t bits, const std::vector<uint32_t>& table,
                            bool topDown, uint32_t coloursUsed)
{
    std::string header(40, '\0');
    Put32(header, 0, 40);
    Put32(header, 4, static_cast<uint32_t>(picture.width));
    Put32(header, 8, static_cast<uint32_t>(topDown ? -picture.height : picture.height));
    Put16(header, 12, 1);
    Put16(header, 14, bits);
    Put32(header, 32, coloursUsed);
    for (uint32_t colour : table) {
        const char entry[4] = {static_cast<char>(colour), static_cast<char>(colour >> 8),
                               static_cast<char>(colour >> 16), 0};
        header.append(entry, 4);
    }
    const std::size_t stride = (static_cast<std::size_t>(picture.width) * bits + 31) / 32 * 4;
    std::string rows;
    for (int32_t stored = 0; stored < picture.height; ++stored) {
        const int32_t y = topDown ? stored : picture.height - 1 - stored;
        std::string row(stride, '\0');
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint32_t value = picture.values[static_cast<std::size_t>(y * picture.width + x)];
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                row[bit / 8] = static_cast<char>(row[bit / 8] | value << (8 - bits - bit % 8));
            } else {
                const std::size_t at = static_cast<std::size_t>(x) * bits / 8;
                row[at] = static_cast<char>(value);
                row[at + 1] = static_cast<char>(value >> 8);
                row[at + 2] = static_cast<char>(value >> 16);
                if (bits == 32)
                    row[at + 3] = static_cast<char>(0x99);
            }
        }
        rows += row;
    }
    Put32(header, 20, static_cast<uint32_t>(rows.size()));
    return header + rows;
}

// The same bitmap as a whole file: "BM", the file size, and the offset of
// the rows, right after the colour table.
inline std::string BitmapFile(const StoredPicture& picture, uint16_t bits, const std::vector<uint32_t>& table,
                              bool topDown, uint32_t coloursUsed)
{
    const std::string dib = DibBytes(picture, bits, table, topDown, coloursUsed);
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(14 + dib.size()));
    Put32(file, 10, static_cast<uint32_t>(14 + 40 + 4 * table.size()));
    return file + dib;
}

// A 3 x 2 picture at 24 bits, bottom-up: its rows carry padding.
inline std::string SmallBitmapFile()
{
    return BitmapFile({3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000}}, 24, {}, false, 0);
}

inline std::vector<Pixel> SmallBitmapPixels()
{
    return {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF, 0xFF000000};
}

// A chunk of the bytes of a string.
inline MemoryChunk Chunk(const std::string& bytes)
{
    return MemoryChunk(reinterpret_cast<const brixutil::byte*>(bytes.data()), bytes.size());
}

}  // namespace pictures_test
