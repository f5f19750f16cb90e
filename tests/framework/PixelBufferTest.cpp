/*
 * Tests the two pixel buffer kinds: a draw surface of three bytes a pixel and a 32-bit image of
 * four bytes a pixel. Each is allocated to a size and read back through the record that Get
 * returns. The record holds width, height, stride, size, a zeroed pixel block and a table of row
 * pointers. A new Allocate replaces the record; a refused size returns false and leaves the
 * earlier record in place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "PixelBuffer.h"

namespace framework_test {
namespace {

struct StrideCase {
    int width;
    int32_t surfaceStride;
    int32_t imageStride;
};

void PrintTo(const StrideCase& c, std::ostream* out) { *out << "width " << c.width; }

class PixelBufferStrideTest : public ::testing::TestWithParam<StrideCase> {};

TEST_P(PixelBufferStrideTest, RowsArePaddedToWholeWords)
{
    const StrideCase& c = GetParam();
    ql::TDrawSurfaceBuffer surface;
    ql::TImage32Buffer image;
    ASSERT_TRUE(surface.Allocate(c.width, 3));
    ASSERT_TRUE(image.Allocate(c.width, 3));
    EXPECT_EQ(surface.Get()->stride, c.surfaceStride);
    EXPECT_EQ(image.Get()->stride, c.imageStride);
}

// Surface rows are 3 x width bytes rounded up to a multiple of 4, so 5 pixels take 15 bytes padded
// to 16. Image rows are 4 x width and need no padding.
INSTANTIATE_TEST_SUITE_P(Widths, PixelBufferStrideTest,
                         ::testing::Values(StrideCase{0, 0, 0}, StrideCase{1, 4, 4}, StrideCase{2, 8, 8},
                                           StrideCase{3, 12, 12}, StrideCase{4, 12, 16},
                                           StrideCase{5, 16, 20}, StrideCase{16, 48, 64}));

TEST(PixelBufferTest, RecordDescribesZeroedMemoryWithARowTable)
{
    ql::TDrawSurfaceBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(5, 4));
    const ql::DrawSurface& surface = *buffer.Get();
    EXPECT_EQ(surface.width, 5);
    EXPECT_EQ(surface.height, 4);
    // Five three-byte pixels are 15 bytes, padded to a 16-byte stride, times 4 rows.
    EXPECT_EQ(surface.size, 16 * 4);
    ASSERT_EQ(surface.rows.size(), 4u);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(surface.rows[y], surface.pixels + y * 16);
    for (int i = 0; i < surface.size; ++i)
        ASSERT_EQ(surface.pixels[i], 0);
}

TEST(PixelBufferTest, AllocatingAgainReplacesThePicture)
{
    ql::TImage32Buffer buffer;
    ASSERT_TRUE(buffer.Allocate(2, 2));
    buffer.Get()->pixels[0] = 0xAB;
    ASSERT_TRUE(buffer.Allocate(3, 1));
    // Three four-byte pixels in one row make 12 bytes, and the 0xAB written earlier is gone.
    EXPECT_EQ(buffer.Get()->size, 12);
    EXPECT_EQ(buffer.Get()->rows.size(), 1u);
    EXPECT_EQ(buffer.Get()->pixels[0], 0);
}

struct RefusedSize {
    int width;
    int height;
};

void PrintTo(const RefusedSize& c, std::ostream* out) { *out << c.width << " x " << c.height; }

class PixelBufferRefusedTest : public ::testing::TestWithParam<RefusedSize> {};

TEST_P(PixelBufferRefusedTest, ImpossibleSizesLeaveThePictureAsItWas)
{
    ql::TDrawSurfaceBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(2, 2));
    EXPECT_FALSE(buffer.Allocate(GetParam().width, GetParam().height));
    EXPECT_EQ(buffer.Get()->width, 2);
    EXPECT_EQ(buffer.Get()->height, 2);
    EXPECT_EQ(buffer.Get()->rows.size(), 2u);
}

// Each size has a negative side or a byte count beyond the 32-bit range.
INSTANTIATE_TEST_SUITE_P(Sizes, PixelBufferRefusedTest,
                         ::testing::Values(RefusedSize{-1, 4}, RefusedSize{4, -1}, RefusedSize{100000, 100000},
                                           RefusedSize{INT32_MAX, 1}, RefusedSize{1, INT32_MAX}));

}  // namespace
}  // namespace framework_test
