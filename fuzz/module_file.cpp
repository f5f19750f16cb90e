// Feeds arbitrary bytes to the module file check as a damaged plug-in file
// would reach it. Any read outside the data is caught by the sanitizers. An
// image the check accepts is read again here, field by field, and its
// program headers and the segments the loader maps must lie inside the data;
// a refusal must say why.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/ModuleFile.h"

namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kProgramHeaderSize = 56;
constexpr uint64_t kLoad = 1;
constexpr uint64_t kDynamic = 2;
constexpr uint64_t kInterpreter = 3;

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// A little-endian field of width bytes.
uint64_t Field(const uint8_t* data, std::size_t at, std::size_t width)
{
    uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | data[at + i];
    return value;
}

bool Inside(uint64_t offset, uint64_t length, std::size_t size)
{
    return offset <= size && length <= size - offset;
}

void RequireSegmentInside(const uint8_t* data, std::size_t at, std::size_t size)
{
    const uint64_t type = Field(data, at, 4);
    const uint64_t offset = Field(data, at + 8, 8);
    const uint64_t fileSize = Field(data, at + 32, 8);
    const uint64_t memorySize = Field(data, at + 40, 8);
    if (type == kLoad || type == kDynamic || type == kInterpreter)
        Require(Inside(offset, fileSize, size));
    if (type == kLoad)
        Require(fileSize <= memorySize);
}

void RequireAcceptedImageInside(const uint8_t* data, std::size_t size)
{
    Require(size >= kHeaderSize);
    Require(std::memcmp(data, "\x7F" "ELF", 4) == 0);
    const uint64_t tableOffset = Field(data, 32, 8);
    const uint64_t entrySize = Field(data, 54, 2);
    const uint64_t count = Field(data, 56, 2);
    Require(entrySize == kProgramHeaderSize && count > 0);
    Require(Inside(tableOffset, count * entrySize, size));
    for (uint64_t index = 0; index < count; ++index)
        RequireSegmentInside(data, static_cast<std::size_t>(tableOffset + index * entrySize), size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string reason;
    if (platform::CheckModuleBytes(data, size, &reason))
        RequireAcceptedImageInside(data, size);
    else
        Require(!reason.empty());
    return 0;
}
