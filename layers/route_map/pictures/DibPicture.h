#pragma once

#include <cstddef>
#include <cstdint>

#include "PixelBuffer.h"
#include "ql/Limits.h"

namespace route_map {

// Bitmap fields are little-endian.
inline uint16_t LittleEndian16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t LittleEndian32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// A picture side read from outside: at least one pixel, at most the limit.
inline bool IsPictureSide(int64_t side)
{
    return side != 0 && ql::IsSideWithin(side, ql::kMaxPictureSide);
}

// A device-independent bitmap as a bitmap file holds it after its file
// header, and as a picture plug-in hands it over: the information header
// with the colour table after it, and the pixel rows.
struct DibBytes {
    const uint8_t* header;
    std::size_t headerSize;
    const uint8_t* rows;
    std::size_t rowsSize;
};

// What the header says, once it is known to fit the bytes.
struct DibLayout {
    int32_t width;
    int32_t height;  // negative: the top row is stored first
    uint16_t bitsPerPixel;
    uint32_t colours;  // colour table entries, for 8 bits a pixel and fewer
    uint32_t headerSize;
    std::size_t stride;
};

// Checks the header of an uncompressed bitmap of 1, 2, 4, 8, 24 or 32 bits a
// pixel against the bytes: sides between 1 and the picture limit, a colour
// table that the header holds and that has no more entries than the depth
// can index, every row inside the rows. Throws brix_exception otherwise,
// with "サポートしないフォーマットです" for another depth, a compressed bitmap
// or a header older than the 40-byte one.
DibLayout CheckDib(const DibBytes& dib);

// Replaces the picture by the checked bitmap, top row first, alpha 255;
// indices past the colour table give black. Throws brix_exception, the
// picture kept as it was, when memory runs out.
void FillPicture(const DibLayout& layout, const DibBytes& dib, ql::TImage32Buffer& picture);

}  // namespace route_map
