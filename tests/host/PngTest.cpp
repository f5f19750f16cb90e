// The host's PNG reader: every colour type and bit depth comes out as 8-bit
// blue, green, red and alpha; damaged and oversized pictures are refused
// with a message naming the file.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "Host.h"
#include "Png.h"
#include "support/ScratchDirectory.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each Format is one picture kind that libpng writes and the reader under test must decode.
struct Format {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
    bool transparency;  // a tRNS chunk
};

// Grey and palette pictures have one sample per pixel.
int Channels(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// A sample of every pixel and channel that differs from its neighbours, within
// the depth; palette indices stay within the palette, of at most
// kPaletteEntries entries.
constexpr int kPaletteEntries = 5;
// There are fewer transparent entries than palette entries, so palette indices 3 and 4 stay
// opaque.
constexpr int kTransparentEntries = 3;
const uint8_t kTransparentAlphas[kTransparentEntries] = {0, 100, 200};

// A 1-bit palette holds 1 << 1 = 2 entries; at 4 and 8 bits it holds kPaletteEntries, 5.
int PaletteEntries(const Format& format)
{
    return std::min(kPaletteEntries, 1 << format.depth);
}

// A palette index is (x + 2y) modulo the entry count: pixel (1, 1) with 5 entries gets index 3.
uint32_t Sample(const Format& format, int x, int y, int channel)
{
    if (format.colourType == PNG_COLOR_TYPE_PALETTE)
        return static_cast<uint32_t>((x + 2 * y) % PaletteEntries(format));
    const uint32_t top = (1u << format.depth) - 1;
    // Reducing modulo top + 1 keeps every sample within the depth, 0 to 1 at 1 bit and 0 to 65535
    // at 16 bits.
    return static_cast<uint32_t>(x * 37 + y * 91 + channel * 53 + 11) * 2654435761u % (top + 1);
}

png_color PaletteEntry(int index)
{
    // Index 0 gives red 0, green 255, blue 3; index 4 gives 200, 135, 71.
    return png_color{static_cast<png_byte>(index * 50), static_cast<png_byte>(255 - index * 30),
                     static_cast<png_byte>(index * 17 + 3)};
}

// The value of pixel (0, 0), made transparent by a grey or RGB tRNS chunk.
png_color_16 TransparentColour(const Format& format)
{
    // Both the grey and the colour fields are filled because libpng reads gray for grey pictures
    // and red, green and blue for RGB ones.
    png_color_16 colour{};
    colour.gray = static_cast<png_uint_16>(Sample(format, 0, 0, 0));
    colour.red = static_cast<png_uint_16>(Sample(format, 0, 0, 0));
    colour.green = static_cast<png_uint_16>(Sample(format, 0, 0, 1));
    colour.blue = static_cast<png_uint_16>(Sample(format, 0, 0, 2));
    return colour;
}

void Append(png_structp png, png_bytep data, png_size_t length)
{
    // png_get_io_ptr returns the Bytes that Encode passed to png_set_write_fn.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void Flush(png_structp) {}

// Packs one row of samples at the format's depth, most significant bits
// first.
Bytes PackRow(const Format& format, int width, int y)
{
    // At 16 bits each sample goes out as two bytes, high byte first; below 8 bits the samples
    // gather in bits until a whole byte is held.
    const int channels = Channels(format.colourType);
    Bytes row;
    uint32_t bits = 0;
    int held = 0;
    for (int x = 0; x < width; ++x) {
        for (int channel = 0; channel < channels; ++channel) {
            const uint32_t value = Sample(format, x, y, channel);
            if (format.depth == 16) {
                row.push_back(static_cast<uint8_t>(value >> 8));
                row.push_back(static_cast<uint8_t>(value));
                continue;
            }
            bits = bits << format.depth | value;
            held += format.depth;
            if (held == 8) {
                row.push_back(static_cast<uint8_t>(bits));
                bits = 0;
                held = 0;
            }
        }
    }
    // The leftover bits move to the top of a last byte: 13 grey 2-bit samples make 26 bits, three
    // whole bytes and 2 bits shifted left by 6.
    if (held > 0)
        row.push_back(static_cast<uint8_t>(bits << (8 - held)));
    return row;
}

// The picture written by libpng itself, the other side of what is tested.
Bytes Encode(const Format& format, int width, int height)
{
    Bytes out;
    std::vector<Bytes> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(PackRow(format, width, y));
    std::vector<png_bytep> rowPointers;
    for (Bytes& row : rows)
        rowPointers.push_back(row.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on a write error; the structures are freed and the empty result
    // returned is what the reader would then refuse.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << format.name;
        return {};
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), format.depth,
                 format.colourType, format.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i)
        palette[i] = PaletteEntry(i);
    if (format.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, PaletteEntries(format));
    png_color_16 transparent = TransparentColour(format);
    // A palette tRNS gives alphas 0, 100 and 200 to the first three entries. A grey or RGB tRNS
    // marks the colour of pixel (0, 0) as transparent.
    if (format.transparency && format.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_tRNS(png, info, kTransparentAlphas, kTransparentEntries, nullptr);
    else if (format.transparency)
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    // libpng needs the header chunks written before the image rows, and the end chunk after them.
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A sample at the format's depth as 8 bits: low depths widen to the full
// range, 16 bits round to the nearest.
uint8_t Widened(const Format& format, uint32_t value)
{
    // 16 bits round to nearest: 65535 gives 255 and 128 gives (32640 + 32767) / 65535 = 0. Lower
    // depths scale to the full range: 2-bit value 1 gives 255 / 3 = 85.
    if (format.depth == 16)
        return static_cast<uint8_t>((value * 255 + 32767) / 65535);
    return static_cast<uint8_t>(value * 255 / ((1u << format.depth) - 1));
}

// The fields are in the order of the decoded bytes, so at[0] through at[3] map straight onto them.
struct Pixel {
    uint8_t blue, green, red, alpha;
    bool operator==(const Pixel& other) const
    {
        return blue == other.blue && green == other.green && red == other.red && alpha == other.alpha;
    }
};

// Lets the test framework print a mismatched pixel as its four numbers.
std::ostream& operator<<(std::ostream& out, const Pixel& pixel)
{
    return out << "BGRA(" << int{pixel.blue} << ", " << int{pixel.green} << ", " << int{pixel.red} << ", "
               << int{pixel.alpha} << ")";
}

Pixel Expected(const Format& format, int x, int y)
{
    if (format.colourType == PNG_COLOR_TYPE_PALETTE) {
        const int index = static_cast<int>(Sample(format, x, y, 0));
        const png_color entry = PaletteEntry(index);
        // Only the first kTransparentEntries palette indices take alpha from tRNS; the others stay
        // opaque.
        const uint8_t alpha = format.transparency && index < kTransparentEntries ? kTransparentAlphas[index] : 255;
        return Pixel{entry.blue, entry.green, entry.red, alpha};
    }
    const int channels = Channels(format.colourType);
    // A grey sample is copied into red, green and blue.
    const bool grey = channels <= 2;
    const uint8_t red = Widened(format, Sample(format, x, y, 0));
    const uint8_t green = grey ? red : Widened(format, Sample(format, x, y, 1));
    const uint8_t blue = grey ? red : Widened(format, Sample(format, x, y, 2));
    uint8_t alpha = 255;
    // With an alpha channel, alpha is the last sample. Without one, a tRNS chunk makes fully
    // transparent each pixel whose every channel matches pixel (0, 0).
    if (format.colourType & PNG_COLOR_MASK_ALPHA) {
        alpha = Widened(format, Sample(format, x, y, channels - 1));
    } else if (format.transparency) {
        bool same = true;
        for (int channel = 0; channel < channels; ++channel)
            same = same && Sample(format, x, y, channel) == Sample(format, 0, 0, channel);
        alpha = same ? 0 : 255;
    }
    return Pixel{blue, green, red, alpha};
}

class PngFormat : public testing::TestWithParam<Format> {};

TEST_P(PngFormat, ComesOutAsEightBitBlueGreenRedAlpha)
{
    const Format& format = GetParam();
    // Odd sizes, so that no interlace pass and no packed row comes out even.
    constexpr int kWidth = 13;
    constexpr int kHeight = 9;
    const Bytes encoded = Encode(format, kWidth, kHeight);
    const quorlin::Picture picture = quorlin::DecodePng(encoded.data(), encoded.size(), "picture.png");
    const ql::Image32& image = picture.Image();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // The stride is exactly four bytes per pixel, so the rows are packed with no padding.
    ASSERT_EQ(image.stride, kWidth * 4);
    ASSERT_EQ(image.size, kWidth * 4 * kHeight);
    ASSERT_EQ(image.rows.size(), static_cast<size_t>(kHeight));
    for (int y = 0; y < kHeight; ++y) {
        // Each row pointer must point into the one pixel block at y times the stride.
        ASSERT_EQ(image.rows[y], image.pixels + y * image.stride) << "row " << y;
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* at = image.rows[y] + x * 4;
            EXPECT_EQ((Pixel{at[0], at[1], at[2], at[3]}), Expected(format, x, y)) << "pixel " << x << ", " << y;
        }
    }
}

// Tests below take kFormats[7], Rgb8, and kFormats[10], Rgba8, by index.
const Format kFormats[] = {
    {"Grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
    {"Grey2", PNG_COLOR_TYPE_GRAY, 2, false, false},
    {"Grey4Transparency", PNG_COLOR_TYPE_GRAY, 4, false, true},
    {"Grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
    {"Grey16Transparency", PNG_COLOR_TYPE_GRAY, 16, false, true},
    {"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
    {"GreyAlpha16Interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false},
    {"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
    {"Rgb8Transparency", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
    {"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
    {"Rgba8Interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
    {"Rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
    {"Palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
    {"Palette4Transparency", PNG_COLOR_TYPE_PALETTE, 4, false, true},
    {"Palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false},
    {"Palette8TransparencyInterlaced", PNG_COLOR_TYPE_PALETTE, 8, true, true},
};

INSTANTIATE_TEST_SUITE_P(EveryColourType, PngFormat, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// The message of the Failure decoding the bytes throws; empty when none.
std::string Refusal(const Bytes& bytes)
{
    try {
        quorlin::DecodePng(bytes.data(), bytes.size(), "picture.png");
    } catch (const quorlin::Failure& failure) {
        return failure.what();
    }
    return "";
}

// Past the 8-byte signature, the header chunk's length and type take bytes 8 to 15, so width sits
// at 16 and height at 20, both big-endian. The checksum covers the type and the 13 data bytes (17
// bytes from offset 12) and is stored at 29.
Bytes WithSize(Bytes png, uint32_t width, uint32_t height)
{
    // The header chunk's width and height, then its checksum, which covers
    // the chunk type and data.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(PngRefusal, SaysWhatIsWrongAndNamesTheFile)
{
    const Bytes sound = Encode(kFormats[7], 4, 3);
    Bytes badChecksum = sound;
    // The end chunk takes the last 12 bytes and the image data checksum the 4 before them, so 20
    // bytes from the end falls inside the data.
    badChecksum[sound.size() - 20] ^= 0xFF;  // inside the image data chunk
    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"nothing", {}, "picture.png: not a PNG picture"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '\n'}, "picture.png: not a PNG picture"},
        {"signature cut", Bytes(sound.begin(), sound.begin() + 7), "picture.png: not a PNG picture"},
        {"signature only", Bytes(sound.begin(), sound.begin() + 8), "picture.png: damaged PNG picture"},
        {"cut in the image data", Bytes(sound.begin(), sound.end() - 20), "picture.png: damaged PNG picture"},
        {"without its end chunk", Bytes(sound.begin(), sound.end() - 12), "picture.png: damaged PNG picture"},
        {"image data checksum", badChecksum, "picture.png: damaged PNG picture"},
        {"no width", WithSize(sound, 0, 3), "picture.png: damaged PNG picture"},
        {"one too wide", WithSize(sound, 16385, 3),
         "picture.png: picture 16385 x 3 is larger than 16384 x 16384"},
        {"one too high", WithSize(sound, 4, 16385), "picture.png: picture 4 x 16385 is larger than 16384 x 16384"},
        {"largest the format allows", WithSize(sound, 0x7FFFFFFF, 0x7FFFFFFF),
         "picture.png: picture 2147483647 x 2147483647 is larger than 16384 x 16384"},
        // The largest picture is allocated, then its rows are missing.
        {"largest picture without rows", WithSize(sound, 16384, 16384), "picture.png: damaged PNG picture"},
    };
    for (const auto& refused : cases)
        EXPECT_EQ(Refusal(refused.bytes), refused.message) << refused.name;
    // The unedited picture decodes, so each refusal above comes from its own change.
    EXPECT_EQ(Refusal(sound), "");
}

TEST(PngFile, IsReadWholeFromARegularFile)
{
    test_support::ScratchDirectory scratch("png");
    const Bytes sound = Encode(kFormats[10], 3, 2);
    // Write returns the path of the file it made, and ReadPng reads that whole file.
    const std::string path = scratch.Write("sound.png", std::string(sound.begin(), sound.end())).string();
    const quorlin::Picture picture = quorlin::ReadPng(path);
    EXPECT_EQ(picture.Image().width, 3);
    EXPECT_EQ(picture.Image().height, 2);

    const std::string damaged =
        scratch.Write("damaged.png", std::string(sound.begin(), sound.end() - 20)).string();
    // missing.png is never written, and the scratch directory itself is no regular file; each
    // refusal message starts with the path as given.
    const std::string missing = (scratch.Path() / "missing.png").string();
    const std::string directory = scratch.Path().string();
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {damaged, damaged + ": damaged PNG picture"},
        {missing, missing + ": no such file"},
        {directory, directory + ": not a regular file"},
    };
    for (const auto& refused : cases) {
        try {
            quorlin::ReadPng(refused.path);
            ADD_FAILURE() << refused.path << " was read";
        } catch (const quorlin::Failure& failure) {
            EXPECT_EQ(failure.what(), refused.message);
        }
    }
}

}  // namespace
