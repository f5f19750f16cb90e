// Feeds arbitrary bytes to the route map's bitmap reader as a damaged
// bitmap file would reach it. Any read outside the bytes is caught by the
// sanitizers. A refused file must leave the picture as it was; an accepted
// one must have the header's sides within the limit, every pixel opaque.
#include <cstdint>
#include <cstring>

#include "BitmapFile.h"
#include "DibPicture.h"
#include "platform/BrixException.h"
#include "ql/Limits.h"
#include "route_map_memory_chunk.h"

namespace {

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

constexpr uint8_t kSentinel[4] = {0x12, 0x34, 0x56, 0x78};

void RequireAccepted(const uint8_t* data, std::size_t size, const ql::Image32& picture)
{
    Require(size >= 30);
    const int32_t width = static_cast<int32_t>(route_map::LittleEndian32(data + 18));
    const int32_t height = static_cast<int32_t>(route_map::LittleEndian32(data + 22));
    Require(picture.width == width && width >= 1 && width <= ql::kMaxPictureSide);
    Require(picture.height == (height < 0 ? -int64_t{height} : height) && picture.height <= ql::kMaxPictureSide);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x)
            Require(picture.rows[static_cast<std::size_t>(y)][x * 4 + 3] == 255);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ql::TImage32Buffer picture;
    Require(picture.Allocate(1, 1));
    std::memcpy(picture.Get()->pixels, kSentinel, sizeof kSentinel);
    try {
        route_map::ReadBitmapFile(MemoryChunk(data, size), picture);
    } catch (const brix_exception&) {
        Require(picture.Get()->width == 1 && picture.Get()->height == 1 &&
                std::memcmp(picture.Get()->pixels, kSentinel, sizeof kSentinel) == 0);
        return 0;
    }
    RequireAccepted(data, size, *picture.Get());
    return 0;
}
