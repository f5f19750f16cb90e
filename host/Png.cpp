#include "Png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "Files.h"
#include "Host.h"
#include "ql/Limits.h"

namespace quorlin {

namespace {

// The largest picture's rows at 16 bits a sample, stored without
// compression, are about 2 GiB; twice that leaves room for every chunk
// around them.
constexpr std::uintmax_t kMaxPngFileSize = std::uintmax_t{1} << 32;

constexpr int32_t kBytesPerPixel = 4;

// What libpng may allocate for one chunk other than the image data, or
// inflate one to.
constexpr png_alloc_size_t kMaxChunkMemory = 1 << 20;

// ---- Reading ---------------------------------------------------------------

struct Source {
    const uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at)
        png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// libpng's own handlers print; every error is told as a damaged picture.
void QuietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void QuietWarning(png_structp, png_const_charp) {}

// The read structures of one picture, ended with it.
class PngReader {
public:
    PngReader()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
        info = png ? png_create_info_struct(png) : nullptr;
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

    explicit operator bool() const { return info != nullptr; }

    png_structp png = nullptr;
    png_infop info = nullptr;
};

// The functions below hold libpng's jump buffer: a libpng error jumps back
// into them, so nothing in their frames may need a destructor.

// Reads the chunks up to the image data and the picture's size; false for a
// damaged picture.
bool ReadHeader(png_structp png, png_infop info, Source* source, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, ReadBytes);
    png_set_sig_bytes(png, 8);
    // Any size the format allows reaches the host's own check with its own
    // message.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Only the header, palette, transparency and image data chunks are used;
    // every other chunk is skipped unread, so that none claiming a huge
    // length (a text, a colour profile) is given memory for it.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, kMaxChunkMemory);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return true;
}

// Asks libpng for 8-bit blue, green, red and alpha whatever the picture
// holds; false for a damaged picture or when the rows would come out in
// another layout.
bool SetTransforms(png_structp png, png_infop info, png_uint_32 width)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const png_byte colourType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, transparency chunk to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == kBytesPerPixel &&
           png_get_rowbytes(png, info) == png_size_t{width} * kBytesPerPixel;
}

// Reads every row, every pass of an interlaced picture, and the chunks up to
// the end; false for a damaged picture.
bool ReadRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

std::string SizeText(png_uint_32 width, png_uint_32 height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// ---- Writing ---------------------------------------------------------------

void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

}  // namespace

std::optional<Picture> Picture::For(ql::Extent size)
{
    if (size.width < 1 || size.width > ql::kMaxPictureSide || size.height < 1 || size.height > ql::kMaxPictureSide)
        return std::nullopt;
    const int32_t stride = size.width * kBytesPerPixel;
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(stride)} * static_cast<uint32_t>(size.height);
    Picture picture;
    picture.pixels.reset(new (std::nothrow) uint8_t[bytes]);
    if (!picture.pixels)
        return std::nullopt;
    ql::Image32& image = picture.image;
    image.pixels = picture.pixels.get();
    image.width = size.width;
    image.height = size.height;
    image.stride = stride;
    image.size = static_cast<int32_t>(bytes);
    image.rows.reserve(static_cast<size_t>(size.height));
    for (int32_t row = 0; row < size.height; ++row)
        image.rows.push_back(image.pixels + uint64_t{static_cast<uint32_t>(row)} * stride);
    return picture;
}

Picture DecodePng(const uint8_t* data, std::size_t size, const std::string& name)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        throw Failure(name + ": not a PNG picture");
    // libpng passes over chunks it skips even before the header chunk; the
    // format has the header first.
    if (size < 16 || std::memcmp(data + 12, "IHDR", 4) != 0)
        throw Failure(name + ": damaged PNG picture");
    PngReader reader;
    if (!reader)
        throw Failure("out of memory");
    Source source{data, size, 8};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(reader.png, reader.info, &source, &width, &height))
        throw Failure(name + ": damaged PNG picture");
    const auto largest = static_cast<png_uint_32>(ql::kMaxPictureSide);
    if (width > largest || height > largest)
        throw Failure(name + ": picture " + SizeText(width, height) + " is larger than " +
                      SizeText(largest, largest));
    if (!SetTransforms(reader.png, reader.info, width))
        throw Failure(name + ": damaged PNG picture");
    std::optional<Picture> picture =
        Picture::For(ql::Extent{static_cast<int32_t>(width), static_cast<int32_t>(height)});
    if (!picture)
        throw Failure(name + ": picture " + SizeText(width, height) + " does not fit in memory");
    if (!ReadRows(reader.png, reader.info, picture->Image().rows.data()))
        throw Failure(name + ": damaged PNG picture");
    return std::move(*picture);
}

Picture ReadPng(const std::string& path)
{
    const std::vector<unsigned char> bytes = ReadRegularFile(path, kMaxPngFileSize, "a PNG picture");
    return DecodePng(bytes.data(), bytes.size(), path);
}

void WritePng(const std::string& path, const ql::DrawSurface& surface)
{
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Failure("out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw Failure(path + ": cannot encode the picture");
    }
    png_set_write_fn(png, &bytes, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int row = 0; row < surface.height; ++row)
        png_write_row(png, surface.rows[static_cast<size_t>(row)]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    WriteFileAtomically(path, bytes);
}

}  // namespace quorlin
