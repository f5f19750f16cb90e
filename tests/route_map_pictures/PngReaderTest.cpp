/*
 * Checks the build's PNG reader plug-in against libpng itself. Each case writes a PNG with
 * libpng's simplified API from generated samples, or takes the tiles fixture. It stores the file
 * in a scratch directory, loads it through LoadPicture with the plug-ins found in PLUGIN_DIR, and
 * compares every pixel with libpng's own decoding. Malformed or oversized files must be refused,
 * with the sentinel picture left untouched.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PictureLoader.h"
#include "PictureTestSupport.h"
#include "support/ScratchDirectory.h"

namespace {

using namespace pictures_test;

// A PNG datastream written by libpng from generated samples, bytes of 8 or
// 16 bits as the format says.
std::string WritePng(uint32_t format, uint32_t width, uint32_t height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    const bool linear = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
    const bool mapped = (format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    std::vector<uint8_t> colormap;
    if (mapped) {
        // The colour map holds the 16 Colours() as red, green and blue bytes, and each sample is
        // an index into it.
        image.colormap_entries = 16;
        for (uint32_t entry = 0; entry < 16; ++entry) {
            const uint32_t colour = Colours()[entry];
            colormap.insert(colormap.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                             static_cast<uint8_t>(colour)});
        }
    }
    // A colour-mapped picture stores one index per pixel, whatever the format's channel count.
    const std::size_t channels = mapped ? 1 : PNG_IMAGE_SAMPLE_CHANNELS(format);
    std::vector<uint16_t> samples(std::size_t{width} * height * channels);
    for (std::size_t at = 0; at < samples.size(); ++at)
        samples[at] = static_cast<uint16_t>(mapped ? at % 16 : (at * 37 + at / 3 * 11) % 256 * (linear ? 257 : 1));
    std::vector<uint8_t> bytes;
    for (uint16_t sample : samples)
        bytes.push_back(static_cast<uint8_t>(sample));
    // Sixteen-bit formats take the uint16_t samples; the rest take the low byte of each sample,
    // which holds the whole value since it is below 256.
    const void* buffer = linear ? static_cast<const void*>(samples.data()) : bytes.data();
    png_alloc_size_t size = 0;
    // A null buffer asks libpng only for the size, and the second call writes into a string of
    // that size; a row stride of 0 means the rows are packed one after another.
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, buffer, 0, mapped ? colormap.data() : nullptr), 0);
    std::string png(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, png.data(), &size, 0, buffer, 0, mapped ? colormap.data() : nullptr),
              0);
    return png;
}

// The picture as libpng itself decodes it to 8-bit blue, green and red,
// transparent pixels composed on black.
std::vector<Pixel> DecodedByLibpng(const std::string& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0);
    image.format = PNG_FORMAT_BGR;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(image), 0);
    EXPECT_NE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr), 0);
    std::vector<Pixel> pixels;
    // Bytes come as blue, green, red, so red goes to bits 16 to 23, and alpha is full because the
    // reader's output is compared as opaque.
    for (std::size_t at = 0; at + 2 < rows.size(); at += 3)
        pixels.push_back(0xFF000000 | Pixel{rows[at + 2]} << 16 | Pixel{rows[at + 1]} << 8 | rows[at]);
    return pixels;
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct PngKind {
    const char* name;
    uint32_t format;
    uint32_t width;
    uint32_t height;
};

class PngReaderTest : public testing::TestWithParam<PngKind> {};

TEST_P(PngReaderTest, APictureThroughOurPluginEqualsLibpngsOwnDecoding)
{
    const PngKind& kind = GetParam();
    // A format of ~0u marks the fixture read from TILES_PNG; its width and height fields are then
    // unused.
    const std::string png = kind.format == ~0u ? FileBytes(TILES_PNG) : WritePng(kind.format, kind.width, kind.height);
    test_support::ScratchDirectory directory("pictures");
    const std::string path = directory.Write("picture.png", png).string();
    const route_map::PicturePlugins plugins = route_map::LoadPicturePlugins(PLUGIN_DIR);
    // PLUGIN_DIR must hold exactly one plug-in, the PNG reader.
    ASSERT_EQ(plugins.size(), 1u) << "the build's PNG reader";

    ql::TImage32Buffer picture;
    ASSERT_TRUE(route_map::LoadPicture(path, plugins, picture));
    const std::vector<Pixel> expected = DecodedByLibpng(png);
    // The size is checked first, so a wrong size stops the test before the pixel lists are
    // compared.
    ASSERT_EQ(std::size_t(picture.Get()->width) * picture.Get()->height, expected.size());
    EXPECT_EQ(Pixels(*picture.Get()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngReaderTest,
    testing::Values(PngKind{"colour", PNG_FORMAT_RGB, 7, 5}, PngKind{"colour_with_alpha", PNG_FORMAT_RGBA, 9, 4},
                    PngKind{"grey", PNG_FORMAT_GRAY, 5, 6}, PngKind{"grey_with_alpha", PNG_FORMAT_GA, 3, 3},
                    PngKind{"palette", PNG_FORMAT_RGB_COLORMAP, 6, 5},
                    PngKind{"sixteen_bits", PNG_FORMAT_LINEAR_RGB, 4, 3}, PngKind{"one_pixel", PNG_FORMAT_RGB, 1, 1},
                    PngKind{"tiles_fixture", ~0u, 0, 0}),
    [](const testing::TestParamInfo<PngKind>& info) { return info.param.name; });

struct BadPng {
    const char* name;
    // Captureless lambdas convert to this function pointer.
    std::string (*bytes)();
};

class PngRefusalTest : public testing::TestWithParam<BadPng> {};

TEST_P(PngRefusalTest, IsRefusedAndThePictureKeepsItsContent)
{
    test_support::ScratchDirectory directory("pictures");
    const std::string path = directory.Write("picture.png", GetParam().bytes()).string();
    const route_map::PicturePlugins plugins = route_map::LoadPicturePlugins(PLUGIN_DIR);
    ql::TImage32Buffer picture;
    FillWithSentinel(picture);
    EXPECT_FALSE(route_map::LoadPicture(path, plugins, picture));
    EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
}

// not_a_png lacks the signature, and signature_only stops right after its 8 bytes. The 40 x 40
// picture is cut to its first 90 bytes, inside its image data, and 16385 pixels wide is past the
// picture limit.
INSTANTIATE_TEST_SUITE_P(
    Files, PngRefusalTest,
    testing::Values(BadPng{"not_a_png", [] { return std::string("plain text, no signature"); }},
                    BadPng{"signature_only", [] { return std::string("\x89PNG\r\n\x1a\n", 8); }},
                    BadPng{"cut_in_the_image_data", [] { return WritePng(PNG_FORMAT_RGB, 40, 40).substr(0, 90); }},
                    BadPng{"wider_than_the_picture_limit", [] { return WritePng(PNG_FORMAT_GRAY, 16385, 1); }}),
    [](const testing::TestParamInfo<BadPng>& info) { return info.param.name; });

}  // namespace
