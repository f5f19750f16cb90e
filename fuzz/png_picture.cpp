// Feeds arbitrary bytes to the host's PNG reader as a damaged or hostile
// picture file would reach it. Any access outside the data or the picture is
// caught by the sanitizers. A picture that comes back must have the layout
// of a 32-bit picture and the size its header chunk gives, within the
// picture limit; a refusal must be one of the reader's own messages. Where the picture
// format leaves no choice the pixels are checked too: a picture without
// alpha or transparency is opaque, a grey picture has equal channels.
#include <cstdint>
#include <cstring>
#include <string>

#include "Host.h"
#include "Png.h"
#include "ql/Limits.h"

namespace {

const char kName[] = "input";

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsReaderMessage(const std::string& message)
{
    const std::string prefix = std::string(kName) + ": ";
    if (message == prefix + "not a PNG picture" || message == prefix + "damaged PNG picture")
        return true;
    return StartsWith(message, prefix + "picture ") &&
           (EndsWith(message, " is larger than 16384 x 16384") || EndsWith(message, " does not fit in memory"));
}

uint32_t BigEndian(const uint8_t* at)
{
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// The colour type of the header chunk that a decoded picture must start
// with, and whether a transparency chunk type appears anywhere.
struct Header {
    uint8_t colourType;
    bool transparency;
};

Header ReadHeader(const uint8_t* data, std::size_t size)
{
    Require(size >= 33 && std::memcmp(data + 12, "IHDR", 4) == 0);
    Header header{data[25], false};
    for (std::size_t at = 0; at + 4 <= size && !header.transparency; ++at)
        header.transparency = std::memcmp(data + at, "tRNS", 4) == 0;
    Require(BigEndian(data + 16) > 0 && BigEndian(data + 20) > 0);
    return header;
}

void RequireSoundPicture(const quorlin::Picture& picture, const uint8_t* data, std::size_t size)
{
    const ql::Image32& image = picture.Image();
    Require(image.width >= 1 && image.width <= ql::kMaxPictureSide);
    Require(image.height >= 1 && image.height <= ql::kMaxPictureSide);
    Require(image.stride == image.width * 4);
    Require(int64_t{image.size} == int64_t{image.stride} * image.height);
    Require(image.rows.size() == static_cast<std::size_t>(image.height));
    const Header header = ReadHeader(data, size);
    Require(BigEndian(data + 16) == static_cast<uint32_t>(image.width));
    Require(BigEndian(data + 20) == static_cast<uint32_t>(image.height));
    const bool grey = header.colourType == 0 || header.colourType == 4;
    const bool opaque = (header.colourType == 0 || header.colourType == 2 || header.colourType == 3) &&
                        !header.transparency;
    for (int32_t row = 0; row < image.height; ++row) {
        Require(image.rows[static_cast<std::size_t>(row)] == image.pixels + int64_t{row} * image.stride);
        const uint8_t* pixel = image.rows[static_cast<std::size_t>(row)];
        for (int32_t column = 0; column < image.width; ++column, pixel += 4) {
            if (grey)
                Require(pixel[0] == pixel[1] && pixel[1] == pixel[2]);
            if (opaque)
                Require(pixel[3] == 255);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    try {
        const quorlin::Picture picture = quorlin::DecodePng(data, size, kName);
        RequireSoundPicture(picture, data, size);
    } catch (const quorlin::Failure& failure) {
        Require(IsReaderMessage(failure.what()));
    }
    return 0;
}
