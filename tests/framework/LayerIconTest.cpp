/*
 * Checks how the layer-icon drawing places, scales, clips and keys out the 16 x 16 group icon on a
 * 24-bit surface. The fixture loads the icon in SetUp. Each test then builds a surface filled with
 * a background colour, draws, and compares every destination pixel with Expected. Expected maps
 * the pixel back to an icon pixel and puts the background where that pixel matches the icon's
 * top-left colour. Rectangles are left, top, right, bottom, with the right and bottom edges
 * excluded. A parameterised subclass reuses the fixture for destinations that hang off the
 * surface.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "LayerIcon.h"
#include "PixelBuffer.h"
#include "platform/Bitmap.h"

namespace framework_test {
namespace {

// The group layer's icon is embedded into this test under its resource number.
constexpr int kGroupIcon = 102;

using Pixel = std::array<uint8_t, 3>;
constexpr Pixel kBackground{0x11, 0x22, 0x33};

class LayerIconTest : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test before its body runs if the icon cannot be loaded, since
    // every test reads icon.
    void SetUp() override { ASSERT_TRUE(platform::LoadBitmapResource(kGroupIcon, &icon)); }

    // A surface filled with kBackground, its row padding left zero.
    ql::DrawSurface* Surface(int width, int height)
    {
        EXPECT_TRUE(buffer.Allocate(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, kBackground);
        return buffer.Get();
    }
    Pixel At(int x, int y) const
    {
        // Rows are reached through rows[y] and each pixel takes three bytes. There is no bounds
        // check, so x and y must lie inside the surface.
        const uint8_t* p = buffer.Get()->rows[y] + 3 * x;
        return Pixel{p[0], p[1], p[2]};
    }
    Pixel IconAt(int x, int y) const
    {
        const uint8_t* p = icon.Row(y) + 3 * x;
        return Pixel{p[0], p[1], p[2]};
    }
    // What a destination pixel must hold: the icon's pixel, or the background
    // where that is the transparent colour.
    Pixel Expected(int iconX, int iconY) const
    {
        const Pixel pixel = IconAt(iconX, iconY);
        // The icon's top-left pixel sets the transparent colour: any icon pixel equal to it must
        // leave the background showing.
        return pixel == IconAt(0, 0) ? kBackground : pixel;
    }
    bool PaddingIsZero() const
    {
        const ql::DrawSurface& surface = *buffer.Get();
        // Scans each row's bytes from width * 3 up to stride. Set never writes there, so a nonzero
        // byte can only come from drawing past a row's last pixel.
        for (int y = 0; y < surface.height; ++y)
            for (int i = surface.width * 3; i < surface.stride; ++i)
                if (surface.rows[y][i] != 0)
                    return false;
        return true;
    }

    platform::Bitmap24 icon;
    ql::TDrawSurfaceBuffer buffer;

private:
    void Set(int x, int y, Pixel pixel)
    {
        uint8_t* p = buffer.Get()->rows[y] + 3 * x;
        p[0] = pixel[0];
        p[1] = pixel[1];
        p[2] = pixel[2];
    }
};

TEST_F(LayerIconTest, GroupIconIsSixteenSquareWithATransparentCorner)
{
    EXPECT_EQ(icon.width, 16);
    EXPECT_EQ(icon.height, 16);
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            opaque += IconAt(x, y) != IconAt(0, 0);
    // At least one pixel must differ from the corner, so the icon is not wholly transparent and
    // the drawing tests can see it.
    EXPECT_GT(opaque, 0);
    EXPECT_LT(opaque, 256);
}

TEST_F(LayerIconTest, SixteenSquareDestinationTakesTheIconPixelForPixel)
{
    ql::DrawSurface* surface = Surface(24, 20);
    const ql::Rect destination{3, 2, 19, 18};
    ql::DrawLayerIcon(kGroupIcon, surface, &destination);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            // The 16 x 16 destination at (3, 2) covers columns 3 to 18 and rows 2 to 17.
            // Destination (3, 2) shows icon pixel (0, 0).
            const bool inside = x >= 3 && x < 19 && y >= 2 && y < 18;
            ASSERT_EQ(At(x, y), inside ? Expected(x - 3, y - 2) : kBackground) << x << "," << y;
        }
}

TEST_F(LayerIconTest, DoubleSizeDestinationRepeatsEachIconPixel)
{
    ql::DrawSurface* surface = Surface(32, 32);
    const ql::Rect destination{0, 0, 32, 32};
    ql::DrawLayerIcon(kGroupIcon, surface, &destination);
    // Each icon pixel covers a 2 x 2 block: destination (5, 7) shows icon pixel (2, 3).
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(At(x, y), Expected(x / 2, y / 2)) << x << "," << y;
}

// Destinations partly or wholly outside a 10 x 10 surface: what lies inside
// is drawn as if the surface were unbounded, nothing else is touched.
struct ClipCase {
    const char* label;
    ql::Rect destination;
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.label; }

class LayerIconClipTest : public LayerIconTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(LayerIconClipTest, DrawingStaysInsideTheSurface)
{
    const ql::Rect d = GetParam().destination;
    ql::DrawSurface* surface = Surface(10, 10);
    ql::DrawLayerIcon(kGroupIcon, surface, &d);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
            // Offsets come from the unclipped rectangle. For overTopLeft, surface pixel (0, 0)
            // must show icon pixel (8, 5), not the icon's corner.
            ASSERT_EQ(At(x, y), inside ? Expected(x - d.left, y - d.top) : kBackground) << x << "," << y;
        }
    EXPECT_TRUE(PaddingIsZero());
}

// leftOfSurface and belowSurface meet the surface only along an excluded edge, and farAway lies
// wholly outside it. Each of these must leave all 100 pixels as background.
INSTANTIATE_TEST_SUITE_P(Cases, LayerIconClipTest,
                         ::testing::Values(ClipCase{"overTopLeft", {-8, -5, 8, 11}},
                                           ClipCase{"overBottomRight", {4, 6, 20, 22}},
                                           ClipCase{"coversAll", {-3, -3, 13, 13}},
                                           ClipCase{"leftOfSurface", {-16, 0, 0, 16}},
                                           ClipCase{"belowSurface", {0, 10, 16, 26}},
                                           ClipCase{"farAway", {1000000, 1000000, 1000016, 1000016}}),
                         [](const auto& info) { return std::string(info.param.label); });

// A 2 x 2 icon whose top-left pixel T is transparent:
//   T A
//   B C
// drawn into 3 x 3 samples columns and rows 0, 0, 1 (steps of 2/3 in 16.16).
TEST_F(LayerIconTest, OtherSizesSampleTheNearestPixelWithFixedPointSteps)
{
    const Pixel T{1, 1, 1}, A{10, 20, 30}, B{40, 50, 60}, C{70, 80, 90};
    platform::Bitmap24 small;
    small.width = 2;
    small.height = 2;
    small.stride = 8;
    // Stride 8 is 6 bytes for two pixels plus 2 of padding, giving rows T A and B C.
    small.pixels = {T[0], T[1], T[2], A[0], A[1], A[2], 0, 0, B[0], B[1], B[2], C[0], C[1], C[2], 0, 0};
    ql::DrawSurface* surface = Surface(3, 3);
    const ql::Rect destination{0, 0, 3, 3};
    ql::DrawIconBitmap(small, surface, &destination);
    const Pixel _ = kBackground;
    // Sample positions for x = 0, 1, 2 are 0, 0.67 and 1.33; only the whole part counts, giving
    // columns 0, 0, 1. The top-left four cells fall on T and keep the background.
    const Pixel expected[3][3] = {{_, _, A}, {_, _, A}, {B, B, C}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(LayerIconTest, ReversedDestinationIsNormalised)
{
    ql::DrawSurface* surface = Surface(16, 16);
    // Drawn as {0, 0, 16, 16}, so the surface must equal the icon one to one.
    const ql::Rect reversed{16, 16, 0, 0};
    ql::DrawLayerIcon(kGroupIcon, surface, &reversed);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(At(x, y), Expected(x, y));
}

TEST_F(LayerIconTest, EmptyDestinationOrMissingResourceDrawsNothing)
{
    ql::DrawSurface* surface = Surface(16, 16);
    const ql::Rect flat{0, 4, 16, 4};
    const ql::Rect whole{0, 0, 16, 16};
    ql::DrawLayerIcon(kGroupIcon, surface, &flat);
    // flat has equal top and bottom, so zero height. Resource 999 cannot be loaded, so the
    // whole-surface destination draws nothing either.
    ql::DrawLayerIcon(999, surface, &whole);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(At(x, y), kBackground);
}

}  // namespace
}  // namespace framework_test
