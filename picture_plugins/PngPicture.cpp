// A picture plug-in of our own: PNG pictures through libpng, handed over as
// 24-bit bottom-up bitmaps. Transparent pixels are composed on black, the
// route map pictures' transparent colour.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "PicturePlugin.h"
#include "ql/Export.h"
#include "ql/Limits.h"

namespace {

using picture_plugin::LocalHandle;

// IsSupported compares the file head with this eight-byte signature, which every PNG datastream
// begins with.
constexpr png_byte kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// This is the size of a device-independent bitmap's info header. InfoHeader writes only its size,
// sides, planes, bit count and image size; compression and the later fields stay zero.
constexpr std::size_t kInfoHeaderSize = 40;
constexpr uint16_t kBitsPerPixel = 24;
constexpr std::size_t kBytesPerPixel = 3;

// The texts GetPluginInfo gives, by number.
const char* const kInfoTexts[] = {picture_plugin::kImportFilterVersion, nullptr, "*.png", "PNG画像(*.png)"};

// Both writers store little-endian whatever the host's byte order, as the bitmap header needs.
void Write16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void Write32(uint8_t* at, uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

// A side of zero is refused here; larger sides must pass the picture limit.
bool IsPictureSide(png_uint_32 side)
{
    return side != 0 && ql::IsSideWithin(side, ql::kMaxPictureSide);
}

// A PNG datastream in memory whose header has been read; its sides are
// within the picture limit. libpng's structures go with the object.
class PngImage {
public:
    // readable is true only when there are bytes, the memory flag is given, libpng reads the
    // header and both sides pass IsPictureSide.
    PngImage(const char* bytes, int32_t length, uint32_t flag)
    {
        // libpng's simplified reading API needs the version set before the header is read.
        image.version = PNG_IMAGE_VERSION;
        readable = bytes && length > 0 && flag == picture_plugin::kFromMemory &&
                   png_image_begin_read_from_memory(&image, bytes, static_cast<std::size_t>(length)) != 0 &&
                   IsPictureSide(image.width) && IsPictureSide(image.height);
    }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(&image); }

    bool Readable() const { return readable; }
    int32_t Width() const { return static_cast<int32_t>(image.width); }
    int32_t Height() const { return static_cast<int32_t>(image.height); }

    // Decodes the rows bottom row first, stride bytes apart, composed on
    // what the rows hold.
    bool Finish(uint8_t* rows, std::size_t stride)
    {
        // BGR is the bitmap's byte order. With a negative row stride libpng writes the first PNG
        // row last in the buffer. With no background given, transparency is composed onto the
        // buffer's contents.
        image.format = PNG_FORMAT_BGR;
        return png_image_finish_read(&image, nullptr, rows, -static_cast<png_int_32>(stride), nullptr) != 0;
    }

private:
    png_image image{};
    bool readable = false;
};

// With a positive height, the header marks the rows as bottom-up.
LocalHandle InfoHeader(int32_t width, int32_t height, std::size_t rowsSize)
{
    LocalHandle header = picture_plugin::LocalAlloc(kInfoHeaderSize);
    if (!header)
        return nullptr;
    uint8_t* bytes = picture_plugin::LocalBytes(header);
    std::memset(bytes, 0, kInfoHeaderSize);
    Write32(bytes, kInfoHeaderSize);
    Write32(bytes + 4, static_cast<uint32_t>(width));
    Write32(bytes + 8, static_cast<uint32_t>(height));
    Write16(bytes + 12, 1);
    Write16(bytes + 14, kBitsPerPixel);
    Write32(bytes + 20, static_cast<uint32_t>(rowsSize));
    return header;
}

}  // namespace

// Copies at most length - 1 bytes and always adds a terminator, returning the count copied: text 2
// with length 4 gives "*.p" and 3. A number out of range, the null entry at 1, no buffer or length
// below 1 give 0 and leave the buffer untouched.
QL_EXPORT int32_t GetPluginInfo(int32_t number, char* buffer, int32_t length)
{
    const int32_t count = static_cast<int32_t>(std::size(kInfoTexts));
    if (number < 0 || number >= count || !kInfoTexts[number] || !buffer || length < 1)
        return 0;
    const std::size_t copied = std::min(std::strlen(kInfoTexts[number]), static_cast<std::size_t>(length) - 1);
    std::memcpy(buffer, kInfoTexts[number], copied);
    buffer[copied] = '\0';
    return static_cast<int32_t>(copied);
}

// head must hold at least the eight bytes compared.
QL_EXPORT int32_t IsSupported(const char*, const void* head)
{
    return head && std::memcmp(head, kSignature, sizeof kSignature) == 0 ? 1 : 0;
}

QL_EXPORT int32_t GetPictureInfo(const char* bytes, int32_t length, uint32_t flag, picture_plugin::PictureInfo* info)
{
    // The header is parsed anew on each call; the last info field is left null.
    PngImage png(bytes, length, flag);
    if (!info || !png.Readable())
        return picture_plugin::kFailed;
    *info = {png.Width(), png.Height(), nullptr};
    return picture_plugin::kSucceeded;
}

QL_EXPORT int32_t GetPicture(const char* bytes, int32_t length, uint32_t flag, LocalHandle* bitmapInfo,
                             LocalHandle* bits, picture_plugin::ProgressFunction, int32_t)
{
    PngImage png(bytes, length, flag);
    if (!bitmapInfo || !bits || !png.Readable())
        return picture_plugin::kFailed;
    // Rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes, rounded up to 16.
    const std::size_t stride = (static_cast<std::size_t>(png.Width()) * kBytesPerPixel + 3) / 4 * 4;
    const std::size_t rowsSize = stride * static_cast<std::size_t>(png.Height());
    LocalHandle header = InfoHeader(png.Width(), png.Height(), rowsSize);
    // Both are allocated before either is checked, so one failing still leaves the other to be
    // freed below.
    LocalHandle rows = picture_plugin::LocalAlloc(rowsSize);
    if (header && rows) {
        // Zeroing the rows makes transparent pixels come out black when Finish composes onto them.
        std::memset(picture_plugin::LocalBytes(rows), 0, rowsSize);
        if (png.Finish(picture_plugin::LocalBytes(rows), stride)) {
            *bitmapInfo = header;
            *bits = rows;
            return picture_plugin::kSucceeded;
        }
    }
    // Reached on any failure; either handle may be null here, and on success neither is freed
    // because the caller owns both.
    picture_plugin::LocalFree(header);
    picture_plugin::LocalFree(rows);
    return picture_plugin::kFailed;
}

// Never called, but a reader must have it.
QL_EXPORT int32_t GetPreview(const char*, int32_t, uint32_t, LocalHandle*, LocalHandle*,
                             picture_plugin::ProgressFunction, int32_t)
{
    return picture_plugin::kFailed;
}
