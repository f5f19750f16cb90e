/*
 * Tests DrawTipSizeLabel, which draws a label in black into an RGB draw surface inside the fixed
 * rectangle from (8, 8) to (128, 24). Each test builds a white surface through WhiteSurface, draws
 * into it, then reads the black pixels back: where the ink lies, that no byte outside the
 * rectangle or in row padding changed, and that no pixel is half blended. Parameterised suites
 * feed extreme tip sizes and surfaces that cut into the label or list fewer rows than their
 * height. Further tests cover a null surface, a process with no fonts, and the bytes
 * brix_exception carries.
 */
#include "TipLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PixelBuffer.h"
#include "platform/BrixException.h"

namespace tip {
namespace {

// The label's rectangle on the surface, right and bottom exclusive.
constexpr int kLeft = 8;
constexpr int kTop = 8;
constexpr int kRight = 128;
constexpr int kBottom = 24;

// Every byte of a surface starts at this value, so a white pixel reads 0xFF in all three channels
// and any change shows.
constexpr uint8_t kWhite = 0xFF;

// Writes each byte as two lowercase hex digits, so byte strings in any encoding compare exactly
// and print readably; a byte 0x0a becomes "0a". Iterating as unsigned char keeps bytes above 0x7f
// from widening to negative ints, which %02x would print as eight digits.
std::string Hex(const std::string& bytes)
{
    std::string hex;
    // Two digits and the terminator; snprintf is bounded by sizeof digits, so it never writes past
    // them.
    char digits[3];
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

// A white surface whose whole memory, row padding included, can be compared.
class WhiteSurface {
public:
    // A failed allocation is reported but construction carries on, so the test that owns the
    // surface still runs and fails on its own checks.
    WhiteSurface(int width, int height)
    {
        EXPECT_TRUE(buffer.Allocate(width, height));
        // Fills all size bytes of the block, row padding included, which is what lets
        // ExpectOnlyTheLabelDrawn check bytes beyond the last pixel of each row.
        std::fill(Get()->pixels, Get()->pixels + Get()->size, kWhite);
    }

    ql::DrawSurface* Get() { return buffer.Get(); }
    // Three bytes per pixel, read through the row table rather than from pixels directly;
    // TipLabelClipping rebuilds the table before reading for that reason.
    const uint8_t* Pixel(int x, int y) { return Get()->rows[y] + x * 3; }
    // A pixel counts as black only when all three channels are 0, and as white only when all three
    // are 0xFF; any other value is neither, which is how blending is caught.
    bool IsBlack(int x, int y) { return Pixel(x, y)[0] == 0 && Pixel(x, y)[1] == 0 && Pixel(x, y)[2] == 0; }
    bool IsWhite(int x, int y) { return Pixel(x, y)[0] == kWhite && Pixel(x, y)[1] == kWhite && Pixel(x, y)[2] == kWhite; }

    // Every byte outside the label's rectangle, padding included, is still
    // white, and every pixel inside it is white or black.
    void ExpectOnlyTheLabelDrawn()
    {
        // Walks every byte of every row up to stride; byte / 3 maps padding bytes to columns at or
        // past the width, so the x < s.width test forces them outside. With width 201, bytes 0 to
        // 602 are pixels and a padding byte at 603 gives x = 201, which must stay white.
        const ql::DrawSurface& s = *Get();
        for (int y = 0; y < s.height; ++y)
            for (int byte = 0; byte < s.stride; ++byte) {
                const int x = byte / 3;
                const bool inside = x >= kLeft && x < kRight && x < s.width && y >= kTop && y < kBottom;
                if (!inside) {
                    ASSERT_EQ(s.rows[y][byte], kWhite) << "byte " << byte << " of row " << y;
                }
            }
        // Bounded by the surface size as well as the rectangle, so surfaces smaller than the label
        // are checked without reading past their rows.
        for (int y = kTop; y < std::min(kBottom, s.height); ++y)
            for (int x = kLeft; x < std::min(kRight, s.width); ++x)
                ASSERT_TRUE(IsWhite(x, y) || IsBlack(x, y)) << "blended pixel " << x << "," << y;
    }

    // The label's rectangle as text, for failure messages.
    std::string Picture()
    {
        // Starts with a newline so the grid begins on its own line in a failure message.
        std::string picture = "\n";
        for (int y = kTop; y < std::min(kBottom, Get()->height); ++y) {
            for (int x = kLeft; x < std::min(kRight, Get()->width); ++x)
                picture += IsBlack(x, y) ? '#' : '.';
            picture += '\n';
        }
        return picture;
    }

    // Columns and rows that hold black pixels, within [x0, x1).
    struct Ink {
        int left = std::numeric_limits<int>::max();
        int right = -1;
        int top = std::numeric_limits<int>::max();
        int bottom = -1;
        int count = 0;
    };

    // Scans every row but only columns from x0 up to the smaller of x1 and the surface width.
    Ink InkBetween(int x0, int x1)
    {
        Ink ink;
        for (int y = 0; y < Get()->height; ++y)
            for (int x = x0; x < std::min(x1, Get()->width); ++x)
                if (IsBlack(x, y)) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                    ++ink.count;
                }
        return ink;
    }

private:
    ql::TDrawSurfaceBuffer buffer;
};

// The 201-pixel surface is wider than the label, so every column to its right must also stay
// white.
TEST(TipLabel, DrawsBlackTextOnlyInsideItsRectangle)
{
    // 201 pixels: rows carry a padding byte that must stay untouched too.
    WhiteSurface surface(201, 40);
    DrawTipSizeLabel(surface.Get(), 16, 16);
    surface.ExpectOnlyTheLabelDrawn();
    const WhiteSurface::Ink ink = surface.InkBetween(0, 201);
    // More than 40 black pixels rules out a label that drew nothing or only a stray dot.
    EXPECT_GT(ink.count, 40) << surface.Picture();
    // One line of 10-pixel text, centred in the 16 rows.
    EXPECT_GE(ink.top, kTop + 2) << surface.Picture();
    EXPECT_LE(ink.bottom, kBottom - 3) << surface.Picture();
}

// The first black column must be at most 10 and the last at least 125, so the two texts reach
// close to both edges of the rectangle.
TEST(TipLabel, UnitsStartAtTheLeftAndTheSizeEndsAtTheRight)
{
    WhiteSurface surface(140, 32);
    DrawTipSizeLabel(surface.Get(), 16, 16);
    const WhiteSurface::Ink ink = surface.InkBetween(0, 140);
    EXPECT_LE(ink.left, kLeft + 2) << surface.Picture();
    EXPECT_GE(ink.right, kRight - 3) << surface.Picture();
    // A gap of white columns parts the two texts.
    int gap = 0;
    int longest = 0;
    // Counts the longest run of wholly white columns between the first and last black column; any
    // black pixel in a column resets the run to 0.
    for (int x = ink.left; x <= ink.right; ++x) {
        bool white = true;
        for (int y = kTop; y < kBottom; ++y)
            white = white && !surface.IsBlack(x, y);
        gap = white ? gap + 1 : 0;
        longest = std::max(longest, gap);
    }
    // At least 20 white columns in a row separate the left text from the right one.
    EXPECT_GE(longest, 20) << surface.Picture();
}

TEST(TipLabel, TheSizeTextGrowsLeftwardAndTheUnitsStayPut)
{
    // Two surfaces drawn with tip sizes 8 and 256; only the text on the right may differ between
    // them.
    WhiteSurface small(140, 32);
    WhiteSurface large(140, 32);
    DrawTipSizeLabel(small.Get(), 8, 8);
    DrawTipSizeLabel(large.Get(), 256, 256);
    // "チップ単位" takes the left half either way.
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kLeft + 50; ++x)
            ASSERT_EQ(small.IsBlack(x, y), large.IsBlack(x, y)) << x << "," << y << small.Picture() << large.Picture();
    // Columns 78 to 127 are read as the right-hand text; its left edge must move left for the
    // longer size while both right edges stay within 3 columns of kRight.
    const WhiteSurface::Ink smallSize = small.InkBetween(kLeft + 70, kRight);
    const WhiteSurface::Ink largeSize = large.InkBetween(kLeft + 70, kRight);
    EXPECT_LT(largeSize.left, smallSize.left) << small.Picture() << large.Picture();
    EXPECT_GE(smallSize.right, kRight - 3);
    EXPECT_GE(largeSize.right, kRight - 3);
}

// One tip size fed to DrawTipSizeLabel; name is used both for printing and as the gtest case name.
struct SizeCase {
    const char* name;
    int32_t tipWidth;
    int32_t tipHeight;
};

// Found by gtest through argument-dependent lookup, so failures print the case as "Zero 0x0"
// instead of raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name << " " << c.tipWidth << "x" << c.tipHeight; }

class TipLabelSizes : public ::testing::TestWithParam<SizeCase> {};

// Sizes the dialogs never produce still draw, and only inside the label.
TEST_P(TipLabelSizes, DrawOnlyInsideTheRectangle)
{
    // 130 by 26 holds the whole 128 by 24 rectangle with two spare columns and rows that must stay
    // white.
    WhiteSurface surface(130, 26);
    DrawTipSizeLabel(surface.Get(), GetParam().tipWidth, GetParam().tipHeight);
    surface.ExpectOnlyTheLabelDrawn();
    EXPECT_GT(surface.InkBetween(0, 130).count, 0);
}

// Zero, negatives and both int32_t extremes go into both sides; each must still draw some ink, and
// only inside the rectangle.
INSTANTIATE_TEST_SUITE_P(Cases, TipLabelSizes,
                         ::testing::Values(SizeCase{"Zero", 0, 0}, SizeCase{"Negative", -1, -5},
                                           SizeCase{"Largest", std::numeric_limits<int32_t>::max(),
                                                    std::numeric_limits<int32_t>::max()},
                                           SizeCase{"Smallest", std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::min()}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A surface size, plus how many entries of its row table the drawer is allowed to see.
struct ClipCase {
    const char* name;
    int width;
    int height;
    int rowsKept;  // rows the row table lists; -1 for all
};

// Lets gtest print a case as its name, size and number of listed rows.
void PrintTo(const ClipCase& c, std::ostream* out)
{
    *out << c.name << " " << c.width << "x" << c.height << " with " << c.rowsKept << " rows listed";
}

class TipLabelClipping : public ::testing::TestWithParam<ClipCase> {};

// A surface that cuts into the label shows the part of the full label that
// falls on it, pixel for pixel, and nothing else.
TEST_P(TipLabelClipping, ShowsTheFullLabelCutToTheSurface)
{
    const ClipCase& c = GetParam();
    // The reference drawing on a 140 by 32 surface holds the whole label, so each clipped case can
    // be compared with it pixel for pixel.
    WhiteSurface full(140, 32);
    DrawTipSizeLabel(full.Get(), 32, 24);

    WhiteSurface surface(c.width, c.height);
    // Shrinking the row table makes the drawer see fewer rows than height says; 0 leaves it with
    // no rows at all.
    if (c.rowsKept >= 0)
        surface.Get()->rows.resize(static_cast<size_t>(c.rowsKept));
    DrawTipSizeLabel(surface.Get(), 32, 24);
    // After drawing, the table is rebuilt from pixels and stride so Pixel can read every row,
    // including the ones the drawer was not shown.
    surface.Get()->rows.resize(static_cast<size_t>(c.height));
    for (int y = 0; y < c.height; ++y)
        surface.Get()->rows[y] = surface.Get()->pixels + y * surface.Get()->stride;

    // Rows at or past listed were never visible to the drawer, so they must still be white.
    const int listed = c.rowsKept >= 0 ? c.rowsKept : c.height;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // A pixel can be black only where the drawer could reach it and the full picture is
            // black; for OnePixelShort, 127 by 23, column 127 and row 23 lie off the surface and
            // the rest must match exactly.
            const bool shown = y < listed && x < 140 && y < 32;
            const bool black = shown && full.IsBlack(x, y);
            ASSERT_EQ(surface.IsBlack(x, y), black) << x << "," << y << full.Picture() << surface.Picture();
            // Every pixel that should not be black must be pure white, so a pixel with only some
            // channels set fails here.
            if (!black) {
                ASSERT_TRUE(surface.IsWhite(x, y)) << x << "," << y;
            }
        }
}

// Empty is a 0 by 0 surface; RowTableShorterThanTheHeight lists 14 rows, cutting the label after
// row 13; NoRowTable lists none, so nothing may be drawn.
INSTANTIATE_TEST_SUITE_P(Cases, TipLabelClipping,
                         ::testing::Values(ClipCase{"Empty", 0, 0, -1}, ClipCase{"AboveTheLabel", 200, 8, -1},
                                           ClipCase{"LeftOfTheLabel", 8, 40, -1},
                                           ClipCase{"TopLeftCorner", 12, 12, -1},
                                           ClipCase{"NarrowerThanTheLabel", 60, 40, -1},
                                           ClipCase{"ShorterThanTheLabel", 200, 15, -1},
                                           ClipCase{"OnePixelShort", 127, 23, -1},
                                           ClipCase{"RowTableShorterThanTheHeight", 200, 40, 14},
                                           ClipCase{"NoRowTable", 200, 40, 0}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// A null surface must be accepted without an exception.
TEST(TipLabel, ANullSurfaceGetsNothing)
{
    EXPECT_NO_THROW(DrawTipSizeLabel(nullptr, 16, 16));
}

// The failure the host is told about when no font can be had at all:
// fontconfig pointed at a configuration without fonts, in a fresh process.
TEST(TipLabelDeathTest, NoFontThrowsTheFontMessageAndDrawsNothing)
{
    // The threadsafe style starts the statement in a newly executed copy of the test binary, so
    // FONTCONFIG_FILE is set before anything in that process has loaded fonts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fontconfig file whose root element is empty, so no font can be found through it.
    const std::string config = ::testing::TempDir() + "quorlin_tip_label_test_no_fonts.conf";
    {
        // The inner scope closes the stream, flushing the file before the child process reads it.
        std::ofstream file(config);
        file << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    // The child exits with 0 when the expected exception came and nothing was drawn, 2 when an
    // exception came with another message or with ink, and 1 when nothing was thrown.
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            WhiteSurface surface(140, 32);
            try {
                DrawTipSizeLabel(surface.Get(), 16, 16);
            } catch (const brix_exception& failure) {
                // "フォントの作成に失敗しました"
                const bool message = Hex(failure.what()) == "837483488393836782cc8dec90ac82c98eb8947382b582dc82b582bd";
                // The message is compared as hex so the expected bytes are exact whatever the
                // text's encoding.
                std::exit(message && surface.InkBetween(0, 140).count == 0 ? 0 : 2);
            }
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    // Removes the configuration file once the child has finished with it.
    std::remove(config.c_str());
}

// Catching the exception as std::runtime_error confirms that brix_exception derives from it.
TEST(BrixException, IsARuntimeErrorCarryingItsShiftJisMessage)
{
    // "コンパチブルDCを取得できません", as the label throws it when it has no
    // scratch picture to draw into.
    try {
        throw brix_exception("コンパチブルDCを取得できません");
    } catch (const std::runtime_error& failure) {
        // what() must give back exactly the bytes the exception was built from, compared as hex.
        EXPECT_EQ(Hex(failure.what()), "83528393837083608375838b444382f08ee693be82c582ab82dc82b982f1");
    }
}

}  // namespace
}  // namespace tip
