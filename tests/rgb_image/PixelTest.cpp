// The pixel rules of the RGB image: compositing with the weight pairs the
// layer operations pass, the colour distance, and the row comparison that
// selection uses in its place.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RGBImagePixels.h"
#include "RGBImageTestSupport.h"

namespace rgb_image_test {
namespace {

using rgb_image::ColourDistance;
using rgb_image::CompositePixel;

struct CompositeCase {
    const char* name;
    Pixel destination;
    Pixel source;
    int weight;
    int weight2;
    Pixel expected;
};

void PrintTo(const CompositeCase& c, std::ostream* out) { *out << c.name; }

class Composite : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(Composite, GivesThePixelWorkedOutByHand)
{
    const CompositeCase& c = GetParam();
    EXPECT_EQ(CompositePixel(c.destination, c.source, c.weight, c.weight2), c.expected)
        << std::hex << CompositePixel(c.destination, c.source, c.weight, c.weight2);
}

INSTANTIATE_TEST_SUITE_P(
    WeightPairs, Composite,
    ::testing::Values(
        // Crop's copy: (0, 255) takes the value exactly, or makes the pixel
        // transparent with its own colour when the value's alpha is 0.
        CompositeCase{"copy_opaque", 0x80112233, 0xFF445566, 0, 255, 0xFF445566},
        CompositeCase{"copy_half_transparent", 0xFF112233, 0x7F445566, 0, 255, 0x7F445566},
        CompositeCase{"copy_transparent_keeps_colour", 0xFF112233, 0x00445566, 0, 255, 0x00112233},
        // Merge: (255, opacity) lays the other pixel over this one.
        CompositeCase{"opaque_red_over_opaque_blue", 0xFF0000FF, 0xFFFF0000, 255, 255, 0xFFFF0000},
        CompositeCase{"red_at_128_over_transparent", 0x00000000, 0xFFFF0000, 255, 128, 0x80FF0000},
        CompositeCase{"half_red_over_half_blue", 0x800000FF, 0x80FF0000, 255, 255, 0xBFAA0054},
        CompositeCase{"half_red_over_opaque_blue", 0xFF0000FF, 0x80FF0000, 255, 255, 0xFF7F007F},
        CompositeCase{"both_weighted", 0x40336699, 0xC0CC9966, 255, 200, 0xB0B5916D},
        CompositeCase{"transparent_over_opaque", 0xFF102030, 0x00FFFFFF, 255, 255, 0xFF102030},
        // Crop's and clear's fading: (coverage, 0) keeps the colour and
        // scales the alpha.
        CompositeCase{"fade_to_half", 0xFF102030, 0xFF405060, 128, 0, 0x80102030},
        CompositeCase{"fade_out", 0xFF102030, 0xFF405060, 0, 0, 0x00102030},
        CompositeCase{"keep", 0xFF102030, 0xFF405060, 255, 0, 0xFF102030},
        // Weights from a file may be anything: they are held to 0..255.
        CompositeCase{"weights_beyond_255_held", 0xFF0000FF, 0xFFFF0000, 510, 510, 0xFFFF0000},
        CompositeCase{"negative_weight_held", 0xFF0000FF, 0xFFFF0000, -5, 255, 0xFFFF0000},
        CompositeCase{"negative_opacity_held", 0xFF0000FF, 0xFFFF0000, 255, -300, 0xFF0000FF}),
    [](const auto& info) { return std::string(info.param.name); });

struct DistanceCase {
    const char* name;
    Pixel a;
    Pixel b;
    int expected;
};

void PrintTo(const DistanceCase& c, std::ostream* out) { *out << c.name; }

class Distance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(Distance, WeighsEachChannelByItsAlphaAndDividesOnlyRed)
{
    const DistanceCase& c = GetParam();
    EXPECT_EQ(ColourDistance(c.a, c.b), c.expected);
    EXPECT_EQ(ColourDistance(c.b, c.a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Distance,
    ::testing::Values(DistanceCase{"equal", 0x80123456, 0x80123456, 0},
                      DistanceCase{"black_and_white", 0xFF000000, 0xFFFFFFFF, 255 * 255 + 255 * 255 + 255},
                      DistanceCase{"blue_only", 0xFF0000FF, 0xFF000000, 255 * 255},
                      DistanceCase{"green_only", 0xFF00FF00, 0xFF000000, 255 * 255},
                      DistanceCase{"red_only", 0xFFFF0000, 0xFF000000, 255},
                      DistanceCase{"transparent_colours_alike", 0x00FFFFFF, 0x00000000, 0},
                      DistanceCase{"alpha_counts", 0xFF808080, 0x80808080, 128 * 127 * 2 + 128 * 127 / 255},
                      DistanceCase{"red_truncates", 0xFF010000, 0xFF000000, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The pixels of a row, as a picture holds them.
Bytes RowOf(const std::vector<Pixel>& pixels)
{
    Bytes row(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        rgb_image::StorePixel(&row[4 * i], pixels[i]);
    return row;
}

// The comparison of whole rows gives, pixel by pixel, what the distance
// gives, for references and pixels of every kind, for rows of many colours
// and rows mostly of the reference's own colour, and for tolerances around
// the distances.
TEST(MarkSimilarPixels, AgreesWithTheDistance)
{
    std::vector<Pixel> varied = Noise(257, 1, 11).pixels;
    for (Pixel extreme : {0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0x00FFFFFFu, 0xFFFF0000u, 0x01FFFFFFu})
        varied.push_back(extreme);
    for (Pixel reference : Noise(64, 1, 7).pixels) {
        std::vector<Pixel> plain(300, reference);
        plain[100] = reference ^ 0x00010000;
        plain[299] = 0;
        for (const std::vector<Pixel>& pixels : {varied, plain}) {
            const Bytes row = RowOf(pixels);
            for (int tolerance : {-1, 0, 1, 255, 256, 30000, 65281, 130305, 130306}) {
                Bytes marks(pixels.size(), 7);
                rgb_image::MarkSimilarPixels(reference, tolerance, row.data(), static_cast<int>(pixels.size()),
                                             marks.data());
                for (size_t i = 0; i < pixels.size(); ++i)
                    ASSERT_EQ(marks[i], ColourDistance(reference, pixels[i]) < tolerance ? 255 : 0)
                        << std::hex << reference << " against " << pixels[i] << std::dec << " at " << i
                        << ", tolerance " << tolerance;
            }
        }
    }
}

}  // namespace
}  // namespace rgb_image_test
