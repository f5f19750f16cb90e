/*
 * Checks an uncompressed device-independent bitmap's header against the bytes handed with it and
 * turns its rows into a 32-bit picture. CheckDib reads the little-endian fields, refuses what it
 * cannot read, and returns a layout holding the colour count and the row stride. FillPicture
 * expects that layout for the same bytes and does no bounds checks of its own; after allocating
 * the picture it converts each row through a palette or copies it pixel by pixel.
 */
#include "DibPicture.h"

#include <array>
#include <cstring>

#include "platform/BrixException.h"

namespace route_map {

namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr std::size_t kColourEntrySize = 4;
constexpr int kMaxIndexedBits = 8;

bool IsSupportedDepth(uint16_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

[[noreturn]] void Refuse(const char* why)
{
    throw brix_exception(why);
}

// Depths of 8 bits and fewer index a colour table; colours-used 0 means
// every entry the depth can index.
uint32_t ColourCount(uint16_t bits, uint32_t coloursUsed)
{
    if (bits > kMaxIndexedBits)
        return 0;
    const uint32_t indexable = 1u << bits;
    // This is refused before the table-size check, so the product there uses at most 256 entries;
    // for example, 4 bits allow 16 entries, and colours-used 0 gives 16.
    if (coloursUsed > indexable)
        Refuse("the colour table has more entries than the pixels can index");
    return coloursUsed == 0 ? indexable : coloursUsed;
}

using Palette = std::array<std::array<uint8_t, 4>, 1u << kMaxIndexedBits>;

Palette ReadPalette(const DibLayout& layout, const DibBytes& dib)
{
    // All 256 entries exist whatever the table size, so any index a pixel of 8 bits or fewer can
    // hold reads inside the array.
    Palette palette{};
    for (auto& entry : palette)
        entry[3] = 255;
    // The table starts after the header's own stated size, which may exceed the 40 bytes read
    // here.
    const uint8_t* table = dib.header + layout.headerSize;
    for (uint32_t index = 0; index < layout.colours; ++index, table += kColourEntrySize) {
        palette[index][0] = table[0];
        palette[index][1] = table[1];
        palette[index][2] = table[2];
    }
    return palette;
}

// Pixels of 8 bits and fewer: the high bits of each byte come first.
void FillIndexedRow(const uint8_t* from, uint8_t* to, int32_t width, uint16_t bits, const Palette& palette)
{
    const unsigned mask = (1u << bits) - 1;
    for (int32_t x = 0; x < width; ++x, to += 4) {
        const uint32_t bit = static_cast<uint32_t>(x) * bits;
        // Worked case, 2 bits and x = 5: bit 10 lies in byte 1, which is shifted right by 8 - 2 -
        // 2 = 4 and masked with 3.
        const unsigned index = from[bit / 8] >> (8 - bits - bit % 8) & mask;
        std::memcpy(to, palette[index].data(), 4);
    }
}

void FillDirectRow(const uint8_t* from, uint8_t* to, int32_t width, std::size_t bytesPerPixel)
{
    for (int32_t x = 0; x < width; ++x, from += bytesPerPixel, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
    }
}

}  // namespace

DibLayout CheckDib(const DibBytes& dib)
{
    if (dib.headerSize < kInfoHeaderSize)
        Refuse("the bitmap header is cut short");
    const uint8_t* header = dib.header;
    // Width, height, bit count and header size are read at offsets 4, 8, 14 and 0; colours and
    // stride are filled in below.
    DibLayout layout{static_cast<int32_t>(LittleEndian32(header + 4)), static_cast<int32_t>(LittleEndian32(header + 8)),
                     LittleEndian16(header + 14), 0, LittleEndian32(header), 0};
    if (layout.headerSize < kInfoHeaderSize || !IsSupportedDepth(layout.bitsPerPixel) ||
        LittleEndian32(header + 16) != kUncompressed)
        Refuse("サポートしないフォーマットです");
    // The height is negated in 64 bits because negating the lowest 32-bit height would overflow.
    const int64_t rows = layout.height < 0 ? -int64_t{layout.height} : layout.height;
    if (!IsPictureSide(layout.width) || !IsPictureSide(rows))
        Refuse("the bitmap's sides lie outside 1 to the picture limit");
    layout.colours = ColourCount(layout.bitsPerPixel, LittleEndian32(header + 32));
    // 64-bit sums of 32-bit fields cannot overflow.
    if (uint64_t{layout.headerSize} + uint64_t{layout.colours} * kColourEntrySize > dib.headerSize)
        Refuse("the bitmap header or its colour table ends past its bytes");
    // Rows are padded to whole 32-bit words: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes.
    const uint64_t stride = (uint64_t{static_cast<uint32_t>(layout.width)} * layout.bitsPerPixel + 31) / 32 * 4;
    if (stride * static_cast<uint64_t>(rows) > dib.rowsSize)
        Refuse("the bitmap's rows end past its bytes");
    layout.stride = static_cast<std::size_t>(stride);
    return layout;
}

void FillPicture(const DibLayout& layout, const DibBytes& dib, ql::TImage32Buffer& picture)
{
    const bool topDown = layout.height < 0;
    const int32_t rows = topDown ? -layout.height : layout.height;
    if (!picture.Allocate(layout.width, rows))
        Refuse("no memory for the picture");
    const Palette palette = ReadPalette(layout, dib);
    for (int32_t y = 0; y < rows; ++y) {
        // Bottom-up rows are read last first: with 3 rows, picture row 0 comes from stored row 2.
        const std::size_t stored = static_cast<std::size_t>(topDown ? y : rows - 1 - y);
        const uint8_t* from = dib.rows + stored * layout.stride;
        uint8_t* to = picture.Get()->rows[static_cast<std::size_t>(y)];
        if (layout.bitsPerPixel <= kMaxIndexedBits)
            FillIndexedRow(from, to, layout.width, layout.bitsPerPixel, palette);
        else
            FillDirectRow(from, to, layout.width, layout.bitsPerPixel / 8);
    }
}

}  // namespace route_map
