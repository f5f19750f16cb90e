#pragma once

// The picture plug-in protocol: picture readers in module files ending in
// ".spi", loaded by the route map layer while its picture file dialog is
// open. A reader exports the C entry points whose types are given below, and
// GetPreview, which must be present but is never called.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace picture_plugin {

inline constexpr char kPluginSuffix[] = ".spi";

// GetPluginInfo(0) gives this text: the module is a picture reader.
inline constexpr char kImportFilterVersion[] = "00IN";

// IsSupported is handed at least this many bytes of the file's start.
inline constexpr int32_t kHeadSize = 2048;

// The flag of GetPictureInfo and GetPicture: the file's bytes are in memory.
inline constexpr uint32_t kFromMemory = 1;

// What GetPictureInfo and GetPicture return; anything else is a failure.
inline constexpr int32_t kSucceeded = 0;
inline constexpr int32_t kFailed = 1;

// ---- Local memory ----------------------------------------------------------

// Memory that a plug-in hands to its caller: a block that knows its size,
// allocated by the plug-in and freed by the caller. Both sides compile
// these helpers over the one C library allocator of the process.
using LocalHandle = void*;

struct alignas(16) LocalBlockHeader {
    std::size_t size;
};

// Null when memory runs out.
inline LocalHandle LocalAlloc(std::size_t size)
{
    if (size > SIZE_MAX - sizeof(LocalBlockHeader))
        return nullptr;
    void* block = std::malloc(sizeof(LocalBlockHeader) + size);
    if (block)
        static_cast<LocalBlockHeader*>(block)->size = size;
    return block;
}

inline std::size_t LocalSize(LocalHandle handle)
{
    return handle ? static_cast<const LocalBlockHeader*>(handle)->size : 0;
}

inline uint8_t* LocalBytes(LocalHandle handle)
{
    return handle ? static_cast<uint8_t*>(handle) + sizeof(LocalBlockHeader) : nullptr;
}

inline void LocalFree(LocalHandle handle)
{
    std::free(handle);
}

// ---- Entry points ----------------------------------------------------------

// What GetPictureInfo tells of a picture.
struct PictureInfo {
    int32_t width;
    int32_t height;
    LocalHandle text;  // a text about the picture, or null; the caller frees it
};

// Copies the information text of that number into the buffer, cut to
// length - 1 bytes and ended by a zero byte, and returns how many bytes it
// copied; 0 when there is no such text. Number 0 is the version, 2n + 2 the
// file pattern of the reader's n-th file type ("*.png"), 2n + 3 its
// description.
using GetPluginInfoFunction = int32_t (*)(int32_t number, char* buffer, int32_t length);

// Nonzero when the plug-in reads the file: head holds at least kHeadSize
// bytes of its start, zeros after its end.
using IsSupportedFunction = int32_t (*)(const char* path, const void* head);

// The picture's size, from the length bytes of a whole file (flag
// kFromMemory).
using GetPictureInfoFunction = int32_t (*)(const char* bytes, int32_t length, uint32_t flag, PictureInfo* info);

// Told how far decoding has come; nonzero asks the plug-in to stop.
using ProgressFunction = int32_t (*)(int32_t done, int32_t total, int32_t data);

// The picture of the length bytes of a whole file (flag kFromMemory) as a
// device-independent bitmap in two blocks: the 40-byte information header
// with the colour table after it, and the pixel rows. progress may be null.
using GetPictureFunction = int32_t (*)(const char* bytes, int32_t length, uint32_t flag, LocalHandle* bitmapInfo,
                                       LocalHandle* bits, ProgressFunction progress, int32_t data);

}  // namespace picture_plugin
