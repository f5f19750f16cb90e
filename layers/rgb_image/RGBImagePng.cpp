#include "RGBImagePng.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>

#include "RGBImagePixels.h"
#include "ql/Limits.h"

namespace rgb_image {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// The end chunk: no data, then its type and its CRC.
constexpr uint8_t kEndChunk[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kCrcSize = 4;

constexpr size_t kImageDataChunk = 8192;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;
constexpr int kBytesPerPixel = 4;

// deflate makes no more than 1032 bytes of one: a header asking for more
// rows than that many times the bytes the reader still holds is refused
// before the picture is allocated.
constexpr int64_t kLargestInflation = 1032;

// What libpng may allocate for one chunk other than the image data.
constexpr png_alloc_size_t kMaxChunkMemory = 64 * 1024;

// libpng's own handlers print; a failure is told by the result alone.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void QuietWarning(png_structp, png_const_charp) {}

// ---- Writing ----

void WriteToRecord(png_structp png, png_bytep data, size_t length)
{
    if (length > INT_MAX)
        png_error(png, "block too long for the writer");
    static_cast<ql::IWriter*>(png_get_io_ptr(png))->WriteBytes(data, static_cast<int>(length));
}

void FlushNothing(png_structp) {}

// libpng's write structures, ended on every path.
class PngWriteState {
public:
    PngWriteState()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
        info = png ? png_create_info_struct(png) : nullptr;
    }
    PngWriteState(const PngWriteState&) = delete;
    PngWriteState& operator=(const PngWriteState&) = delete;
    ~PngWriteState() { png_destroy_write_struct(&png, &info); }

    explicit operator bool() const { return info != nullptr; }

    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Encode, ReadHeader and ReadRows hold libpng's jump buffer: an error jumps
// back into them, so nothing in their frames may need a destructor.

bool Encode(png_structp png, png_infop info, ql::IWriter* writer, const ql::Image32& picture)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, writer, WriteToRecord, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_set_compression_strategy(png, Z_FILTERED);
    png_set_compression_window_bits(png, kWindowBits);
    png_set_compression_mem_level(png, kMemoryLevel);
    png_set_compression_buffer_size(png, kImageDataChunk);
    png_write_info(png, info);
    png_set_bgr(png);
    png_write_image(png, const_cast<png_bytepp>(picture.rows.data()));
    png_write_end(png, nullptr);
    return true;
}

// ---- Reading ----

// Where libpng's input comes from: the first chunk's header, which was read
// to tell the empty picture from the others, then the reader.
struct Source {
    ql::IReader* reader;
    uint8_t held[kChunkHeaderSize];
    size_t heldAt;
};

// A block that the reader does not hold any more is damage: libpng stops.
void ReadFromRecord(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    const size_t fromHeld = std::min(length, kChunkHeaderSize - source->heldAt);
    std::memcpy(out, source->held + source->heldAt, fromHeld);
    source->heldAt += fromHeld;
    const size_t rest = length - fromHeld;
    if (rest == 0)
        return;
    if (rest > INT_MAX || !ql::CanRead(source->reader, static_cast<int64_t>(rest)))
        png_error(png, "cut short");
    source->reader->ReadBytes(out + fromHeld, static_cast<int>(rest));
}

class PngReadState {
public:
    PngReadState()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
        info = png ? png_create_info_struct(png) : nullptr;
    }
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;
    ~PngReadState() { png_destroy_read_struct(&png, &info, nullptr); }

    explicit operator bool() const { return info != nullptr; }

    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Reads the chunks up to the image data; false for damage or for a form of
// PNG other than the one written.
bool ReadHeader(png_structp png, png_infop info, Source* source, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, ReadFromRecord);
    png_set_sig_bytes(png, sizeof kSignature);
    png_set_user_limits(png, ql::kMaxPictureSide, ql::kMaxPictureSide);
    // No chunk is written besides the header, the image data and the end:
    // others are passed over unread, and any damage, even to them, fails.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, kMaxChunkMemory);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);
    png_read_info(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    png_set_bgr(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == size_t{*width} * kBytesPerPixel;
}

bool ReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// Every row is a filter byte and four bytes a pixel.
bool RecordCanHold(ql::IReader* reader, png_uint_32 width, png_uint_32 height)
{
    const int64_t rowBytes = 1 + int64_t{width} * kBytesPerPixel;
    return ql::CanRead(reader, rowBytes * height / kLargestInflation);
}

bool ReadEmptyPicture(ql::IReader* reader, ql::TImage32Buffer& picture)
{
    uint8_t crc[kCrcSize] = {};
    if (!ql::CanRead(reader, sizeof crc))
        return false;
    reader->ReadBytes(crc, sizeof crc);
    if (std::memcmp(crc, kEndChunk + kChunkHeaderSize, sizeof crc) != 0)
        return false;
    return ResizePicture(picture, 0, 0);
}

}  // namespace

bool WritePngRecord(ql::IWriter* writer, const ql::Image32& picture)
{
    if (picture.width == 0 || picture.height == 0) {
        writer->WriteBytes(kSignature, sizeof kSignature);
        writer->WriteBytes(kEndChunk, sizeof kEndChunk);
        return true;
    }
    PngWriteState state;
    return state && Encode(state.png, state.info, writer, picture);
}

bool ReadPngRecord(ql::IReader* reader, ql::TImage32Buffer& picture)
{
    uint8_t start[sizeof kSignature + kChunkHeaderSize] = {};
    if (!ql::CanRead(reader, sizeof start))
        return false;
    reader->ReadBytes(start, sizeof start);
    if (std::memcmp(start, kSignature, sizeof kSignature) != 0)
        return false;
    if (std::memcmp(start + sizeof kSignature, kEndChunk, kChunkHeaderSize) == 0)
        return ReadEmptyPicture(reader, picture);
    PngReadState state;
    if (!state)
        return false;
    Source source{reader, {}, 0};
    std::memcpy(source.held, start + sizeof kSignature, kChunkHeaderSize);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(state.png, state.info, &source, &width, &height) || !RecordCanHold(reader, width, height) ||
        !ResizePicture(picture, static_cast<int>(width), static_cast<int>(height)))
        return false;
    return ReadRows(state.png, picture.Get()->rows.data());
}

}  // namespace rgb_image
