// Drives a picture plug-in's answers from arbitrary bytes and reads them as
// the route map's loader reads a plug-in that accepted a file. The bytes say,
// in order: GetPictureInfo's result (0 succeeds), the width and height it
// tells (32-bit little-endian), whether it hands over a text block, then
// GetPicture's result, and for the header block and the rows block each a
// 16-bit size (0xFFFF: a null handle, 0xFFFE: the header block again)
// followed by that many bytes, as far as the input holds them. A refusal
// must leave the picture as it was; an accepted picture has the told size,
// every pixel opaque. Blocks the loader fails to free are caught by the
// leak checker.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "PluginPicture.h"
#include "platform/BrixException.h"
#include "route_map_memory_chunk.h"

namespace {

using picture_plugin::LocalHandle;

constexpr uint16_t kNullBlock = 0xFFFF;
constexpr uint16_t kHeaderAgain = 0xFFFE;
constexpr uint8_t kSentinel[4] = {0x12, 0x34, 0x56, 0x78};

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// The fuzz input, taken from the front.
struct Script {
    const uint8_t* data;
    std::size_t size;

    uint32_t Take(std::size_t bytes)
    {
        uint32_t value = 0;
        for (std::size_t at = 0; at < bytes && size > 0; ++at, ++data, --size)
            value |= static_cast<uint32_t>(*data) << (8 * at);
        return value;
    }

    LocalHandle Block(LocalHandle header)
    {
        const uint16_t wanted = static_cast<uint16_t>(Take(2));
        if (wanted == kNullBlock)
            return nullptr;
        if (wanted == kHeaderAgain)
            return header;
        const std::size_t length = std::min<std::size_t>(wanted, size);
        LocalHandle block = picture_plugin::LocalAlloc(length);
        std::memcpy(picture_plugin::LocalBytes(block), data, length);
        data += length;
        size -= length;
        return block;
    }
};

Script script{nullptr, 0};
picture_plugin::PictureInfo told{};

int32_t NoInfo(int32_t, char*, int32_t)
{
    return 0;
}

int32_t Accept(const char*, const void*)
{
    return 1;
}

int32_t PictureInfo(const char*, int32_t, uint32_t, picture_plugin::PictureInfo* info)
{
    const int32_t result = static_cast<int32_t>(script.Take(1));
    info->width = static_cast<int32_t>(script.Take(4));
    info->height = static_cast<int32_t>(script.Take(4));
    info->text = script.Take(1) & 1 ? picture_plugin::LocalAlloc(8) : nullptr;
    told = *info;
    return result;
}

int32_t Picture(const char*, int32_t, uint32_t, LocalHandle* header, LocalHandle* rows,
                picture_plugin::ProgressFunction, int32_t)
{
    const int32_t result = static_cast<int32_t>(script.Take(1));
    *header = script.Block(nullptr);
    *rows = script.Block(*header);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    script = {data, size};
    const route_map::PictureEntryPoints plugin{NoInfo, Accept, PictureInfo, Picture};
    ql::TImage32Buffer picture;
    Require(picture.Allocate(1, 1));
    std::memcpy(picture.Get()->pixels, kSentinel, sizeof kSentinel);
    const uint8_t file[] = {'f', 'i', 'l', 'e'};
    try {
        route_map::ReadPluginPicture(plugin, MemoryChunk(file, sizeof file), picture);
    } catch (const brix_exception&) {
        Require(picture.Get()->width == 1 && picture.Get()->height == 1 &&
                std::memcmp(picture.Get()->pixels, kSentinel, sizeof kSentinel) == 0);
        return 0;
    }
    Require(picture.Get()->width == told.width && picture.Get()->height == told.height);
    for (int32_t y = 0; y < picture.Get()->height; ++y) {
        for (int32_t x = 0; x < picture.Get()->width; ++x)
            Require(picture.Get()->rows[static_cast<std::size_t>(y)][x * 4 + 3] == 255);
    }
    return 0;
}
