/*
 * Decodes an uncompressed 24-bit BMP from memory into a Bitmap24 whose rows run top to bottom, and
 * keeps a process-wide table of registered resource bytes by id. DecodeBitmap reads both headers
 * and refuses anything but one plane of 24-bit uncompressed pixels within the picture-side limit.
 * It then checks that the whole pixel block lies inside the buffer and copies it row by row.
 * LoadBitmapResource looks an id up in the table and decodes the bytes found there; the table
 * keeps only pointers, so registered bytes must outlive their use.
 */
#include "platform/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <utility>

#include "ql/Limits.h"

namespace platform {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint16_t kBitsPerPixel = 24;
constexpr uint32_t kUncompressed = 0;

uint16_t LittleEndian16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t LittleEndian32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The header fields that decoding needs, read from a file already known to
// hold both headers.
struct Header {
    uint32_t dataOffset;
    uint32_t infoSize;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitsPerPixel;
    uint32_t compression;
};

// Precondition: data holds at least the 14-byte file header and the 40-byte info header; the pixel
// offset sits at byte 10 and the info fields follow at fixed offsets.
Header ReadHeader(const uint8_t* data)
{
    const uint8_t* info = data + kFileHeaderSize;
    return Header{LittleEndian32(data + 10),
                  LittleEndian32(info),
                  static_cast<int32_t>(LittleEndian32(info + 4)),
                  static_cast<int32_t>(LittleEndian32(info + 8)),
                  LittleEndian16(info + 12),
                  LittleEndian16(info + 14),
                  LittleEndian32(info + 16)};
}

bool IsSupported(const Header& header)
{
    // A negative height means the rows are stored top down; a zero height is refused, as is any
    // width or height beyond the picture-side limit.
    return header.infoSize >= kInfoHeaderSize && header.planes == 1 &&
           header.bitsPerPixel == kBitsPerPixel && header.compression == kUncompressed &&
           header.width > 0 && header.width <= ql::kMaxPictureSide && header.height != 0 &&
           header.height >= -ql::kMaxPictureSide && header.height <= ql::kMaxPictureSide;
}

std::map<int, std::pair<const uint8_t*, size_t>>& Resources()
{
    static std::map<int, std::pair<const uint8_t*, size_t>> resources;
    return resources;
}

}  // namespace

bool DecodeBitmap(const uint8_t* data, size_t size, Bitmap24* out)
{
    if (!data || size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return false;
    const Header header = ReadHeader(data);
    if (!IsSupported(header))
        return false;
    // 64-bit sums: none of these can overflow with 32-bit inputs.
    const uint64_t headersEnd = kFileHeaderSize + uint64_t{header.infoSize};
    const uint64_t height = header.height < 0 ? -int64_t{header.height} : header.height;
    // Rows are padded to a multiple of four bytes: width 3 gives 72 bits, and (72 + 31) / 32 * 4 =
    // 12 bytes, of which 9 hold pixels.
    const uint64_t stride = (uint64_t{static_cast<uint32_t>(header.width)} * kBitsPerPixel + 31) / 32 * 4;
    const uint64_t dataSize = stride * height;
    // dataOffset <= size is checked before size - dataOffset is used, so that subtraction cannot
    // wrap.
    if (headersEnd > size || header.dataOffset < headersEnd || header.dataOffset > size ||
        dataSize > size - header.dataOffset || stride > INT32_MAX)
        return false;

    Bitmap24 image;
    image.width = header.width;
    image.height = static_cast<int32_t>(height);
    image.stride = static_cast<int32_t>(stride);
    // A picture that lies within the buffer may still fail to allocate; that is reported as a
    // failed decode instead of being thrown.
    try {
        image.pixels.resize(dataSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const uint8_t* source = data + header.dataOffset;
    const bool bottomUp = header.height > 0;
    // Bottom-up files store the last row first: with height 3, output row 0 is copied from stored
    // row 2.
    for (uint64_t row = 0; row < height; ++row) {
        const uint64_t stored = bottomUp ? height - 1 - row : row;
        std::memcpy(image.pixels.data() + row * stride, source + stored * stride, stride);
    }
    *out = std::move(image);
    return true;
}

void RegisterBitmapResource(int id, const uint8_t* data, size_t size)
{
    // A later registration under the same id replaces the earlier one.
    Resources()[id] = {data, size};
}

bool LoadBitmapResource(int id, Bitmap24* out)
{
    const auto found = Resources().find(id);
    return found != Resources().end() && DecodeBitmap(found->second.first, found->second.second, out);
}

}  // namespace platform
