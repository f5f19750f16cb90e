/*
 * Tests platform::Font, which opens a face at a pixel height and weight, measures text and draws
 * it into an 8-bit TextCanvas; the test strings are read as Shift JIS, as the broken-byte cases
 * show. GuardedCanvas surrounds the drawing area with a band of guard bytes, so any write outside
 * the canvas shows up, and drawn pixels are expected to become 255 while all others keep their
 * value. Parameterized suites cover clipping at the edges and at extreme origins, refused height
 * and weight arguments, and malformed bytes. A death test runs Font::Open in a child process whose
 * fontconfig has no fonts at all.
 */
#include "platform/Font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

// The face, height and weight of the tip layers' label.
const std::string kLabelFace = "ＭＳ Ｐゴシック";
// Cell height in pixels; the first test expects LineHeight() to equal it exactly.
constexpr int32_t kLabelHeight = 10;
// Normal weight on the 1 to 1000 scale that the refused and accepted cases bound.
constexpr int32_t kNormal = 400;

// Every test opens its own font and asserts it is not null before using it.
std::unique_ptr<Font> OpenLabelFont() { return Font::Open(kLabelFace, kLabelHeight, kNormal); }

// An 8-bit picture with a guard band around the canvas that text may use, so
// that a write outside the canvas shows as a changed guard byte.
class GuardedCanvas {
public:
    // Width of the guard band on every side; kGuardByte differs from both 0 and 255, so a stray
    // write of either value shows.
    static constexpr int32_t kGuard = 8;
    static constexpr uint8_t kGuardByte = 0x5A;

    // The buffer is stride by height plus both bands, all guard bytes, and only the inner area is
    // zeroed; for 120 by 16 that is 136 by 32 bytes.
    GuardedCanvas(int32_t width, int32_t height)
        : width(width),
          height(height),
          stride(width + 2 * kGuard),
          bytes(static_cast<size_t>(stride) * (height + 2 * kGuard), kGuardByte)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                *At(x, y) = 0;
    }

    // The canvas starts at the first inner pixel and uses the padded stride, so the text code sees
    // only width by height pixels.
    TextCanvas Canvas() { return {At(0, 0), width, height, stride}; }
    // Coordinates are canvas-relative; negative ones down to -kGuard, and ones up to size plus
    // kGuard - 1, reach into the band.
    uint8_t* At(int32_t x, int32_t y) { return bytes.data() + (y + kGuard) * stride + x + kGuard; }
    uint8_t Pixel(int32_t x, int32_t y) { return *At(x, y); }

    // Scans the whole padded area and fails at the first band byte that no longer holds
    // kGuardByte.
    bool GuardIntact()
    {
        for (int32_t y = -kGuard; y < height + kGuard; ++y)
            for (int32_t x = -kGuard; x < width + kGuard; ++x) {
                const bool inside = x >= 0 && x < width && y >= 0 && y < height;
                if (!inside && Pixel(x, y) != kGuardByte)
                    return false;
            }
        return true;
    }

    // Pixels that the text set; every other canvas pixel must still be 0.
    int CountText()
    {
        int count = 0;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // Drawing on the zeroed canvas may only write full 255 pixels, so any other value
                // is recorded as a failure.
                EXPECT_TRUE(Pixel(x, y) == 0 || Pixel(x, y) == 255) << "pixel " << x << "," << y;
                count += Pixel(x, y) == 255;
            }
        return count;
    }

    const int32_t width;
    const int32_t height;
    const int32_t stride;

private:
    std::vector<uint8_t> bytes;
};

TEST(Font, OpensTheLabelFontWithTheCellHeightAskedFor)
{
    const std::unique_ptr<Font> font = OpenLabelFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->LineHeight(), kLabelHeight);
    EXPECT_GT(font->Ascent(), font->Descent());
    EXPECT_GE(font->Descent(), 0);
}

TEST(Font, TheLabelFaceIsProportionalLikeItsWindowsNamesake)
{
    const std::unique_ptr<Font> font = OpenLabelFont();
    ASSERT_NE(font, nullptr);
    // Narrow and wide Latin letters have to measure differently, which a fixed-pitch font would
    // not do.
    EXPECT_LT(font->MeasureText("iiii"), font->MeasureText("WWWW"));
}

TEST(Font, MeasuringGrowsWithTheText)
{
    const std::unique_ptr<Font> font = OpenLabelFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->MeasureText(""), 0);
    const int32_t one = font->MeasureText("チ");
    const int32_t three = font->MeasureText("チップ");
    const int32_t five = font->MeasureText("チップ単位");
    EXPECT_GT(one, 0);
    EXPECT_GT(three, one);
    EXPECT_GT(five, three);
    // Five full-width characters of a 10-pixel cell.
    EXPECT_GE(five, 5 * 7);
    EXPECT_LE(five, 5 * 12);
    // Mixed digits and signs, as used in the clipping cases, must also measure wider when longer.
    EXPECT_GT(font->MeasureText("256×256"), font->MeasureText("16×16"));
}

TEST(Font, DrawsTextInsideItsCell)
{
    const std::unique_ptr<Font> font = OpenLabelFont();
    ASSERT_NE(font, nullptr);
    GuardedCanvas canvas(120, 16);
    const int32_t x = 4;
    const int32_t y = 3;
    // The origin is the cell's top-left, so every set pixel must fall in columns x to the measured
    // right edge and rows y to y + LineHeight.
    font->DrawText("チップ単位", x, y, canvas.Canvas());
    EXPECT_GT(canvas.CountText(), 20);
    EXPECT_TRUE(canvas.GuardIntact());
    // The right edge is exclusive; with the label's 35 to 60 pixels it lies between 39 and 64,
    // well inside the 120-pixel canvas.
    const int32_t right = x + font->MeasureText("チップ単位");
    for (int32_t row = 0; row < canvas.height; ++row)
        for (int32_t column = 0; column < canvas.width; ++column) {
            if (canvas.Pixel(column, row) == 0)
                continue;
            EXPECT_GE(column, x) << column << "," << row;
            EXPECT_LT(column, right) << column << "," << row;
            EXPECT_GE(row, y) << column << "," << row;
            EXPECT_LT(row, y + font->LineHeight()) << column << "," << row;
        }
}

TEST(Font, DrawingLeavesUnsetPixelsAsTheyWere)
{
    const std::unique_ptr<Font> font = OpenLabelFont();
    ASSERT_NE(font, nullptr);
    GuardedCanvas canvas(60, 16);
    // Pre-filling with 7 shows that drawing blends nothing: untouched pixels keep 7 and drawn ones
    // become 255.
    for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x)
            *canvas.At(x, y) = 7;
    font->DrawText("単位", 2, 3, canvas.Canvas());
    int text = 0;
    for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x) {
            ASSERT_TRUE(canvas.Pixel(x, y) == 7 || canvas.Pixel(x, y) == 255);
            text += canvas.Pixel(x, y) == 255;
        }
    EXPECT_GT(text, 10);
}

// A drawing origin, and whether any of the text should land on the 40 by 12 canvas from there.
struct ClipCase {
    const char* name;
    int32_t x;
    int32_t y;
    bool somethingShows;
};

// Gives gtest a readable form of the parameter in failure messages.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name << " at " << c.x << "," << c.y; }

class FontClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(FontClipping, WritesOnlyInsideTheCanvas)
{
    const ClipCase& c = GetParam();
    const std::unique_ptr<Font> font = OpenLabelFont();
    ASSERT_NE(font, nullptr);
    GuardedCanvas canvas(40, 12);
    // Text longer than the 40-pixel canvas, so that from most origins it crosses an edge.
    font->DrawText("チップ単位 256×256", c.x, c.y, canvas.Canvas());
    EXPECT_TRUE(canvas.GuardIntact());
    if (c.somethingShows)
        EXPECT_GT(canvas.CountText(), 0);
    else
        EXPECT_EQ(canvas.CountText(), 0);
}

// The near-edge origins leave part of the text on the canvas, such as rows 8 to 11 of a 10-row
// cell drawn at y = 8; the far origins and the int32 limits must show nothing and leave the guard
// intact.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontClipping,
    ::testing::Values(ClipCase{"OverTheLeftAndTopEdges", -7, -4, true}, ClipCase{"OverTheRightEdge", 30, 1, true},
                      ClipCase{"OverTheBottomEdge", 0, 8, true}, ClipCase{"FarLeft", -100000, 0, false},
                      ClipCase{"FarRight", 100000, 0, false}, ClipCase{"FarAbove", 0, -100000, false},
                      ClipCase{"FarBelow", 0, 100000, false},
                      ClipCase{"MostNegative", std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::min(), false},
                      ClipCase{"MostPositive", std::numeric_limits<int32_t>::max(),
                               std::numeric_limits<int32_t>::max(), false}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(Font, ACanvasWithoutPixelsIsLeftAlone)
{
    const std::unique_ptr<Font> font = OpenLabelFont();
    ASSERT_NE(font, nullptr);
    GuardedCanvas canvas(20, 12);
    TextCanvas bad = canvas.Canvas();
    // Each canvas is malformed in one way (null pixels, zero width, negative height, or a stride
    // of 19 below the width of 20), and drawing through any of them must write nothing.
    for (TextCanvas c : {TextCanvas{nullptr, 20, 12, 20}, TextCanvas{bad.pixels, 0, 12, bad.stride},
                         TextCanvas{bad.pixels, 20, -1, bad.stride}, TextCanvas{bad.pixels, 20, 12, 19}}) {
        font->DrawText("チップ", 0, 0, c);
        EXPECT_EQ(canvas.CountText(), 0);
        EXPECT_TRUE(canvas.GuardIntact());
    }
}

struct ArgumentCase {
    const char* name;
    int32_t height;
    int32_t weight;
};

void PrintTo(const ArgumentCase& c, std::ostream* out)
{
    *out << c.name << " (height " << c.height << ", weight " << c.weight << ")";
}

class FontRefusedArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(FontRefusedArguments, OpenGivesNothing)
{
    EXPECT_EQ(Font::Open(kLabelFace, GetParam().height, GetParam().weight), nullptr);
}

// Height must lie in 1 to kMaxHeight and weight in 1 to 1000; each case breaks one bound, and the
// last breaks both with the most negative int32.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontRefusedArguments,
    ::testing::Values(ArgumentCase{"ZeroHeight", 0, kNormal}, ArgumentCase{"NegativeHeight", -10, kNormal},
                      ArgumentCase{"HeightPastTheLimit", Font::kMaxHeight + 1, kNormal},
                      ArgumentCase{"ZeroWeight", kLabelHeight, 0}, ArgumentCase{"WeightPastBlack", kLabelHeight, 1001},
                      ArgumentCase{"MostNegative", std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::min()}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

TEST(Font, OpensTheExtremesOfTheAcceptedRange)
{
    // The bounds themselves (smallest height and weight, largest height with the heaviest weight)
    // plus an ordinary bold font; each keeps the line height asked for.
    for (const auto& [height, weight] : {std::pair{1, 1}, std::pair{Font::kMaxHeight, 1000}, std::pair{12, 700}}) {
        const std::unique_ptr<Font> font = Font::Open(kLabelFace, height, weight);
        ASSERT_NE(font, nullptr) << height << " " << weight;
        EXPECT_EQ(font->LineHeight(), height);
        // Only a non-negative width is required at these extremes.
        EXPECT_GE(font->MeasureText("チ"), 0);
    }
}

// Windows gives some font for any face name; so does the platform, as long as
// it covers Japanese, so the label's kana and kanji never come out as boxes.
TEST(Font, AFaceThatIsNotInstalledGetsAJapaneseFont)
{
    // An unknown name, an empty name, a Japanese name and raw bytes must each still give a font.
    for (const std::string face : {"Quorlin No Such Face", "", "存在しない書体", "\xFF\x81"}) {
        const std::unique_ptr<Font> font = Font::Open(face, kLabelHeight, kNormal);
        ASSERT_NE(font, nullptr) << face;
        GuardedCanvas canvas(60, 12);
        font->DrawText("チ", 0, 1, canvas.Canvas());
        GuardedCanvas box(60, 12);
        // A character no Japanese font has: the missing-glyph box.
        font->DrawText("\xF0\x40", 0, 1, box.Canvas());
        // Counts pixels where the kana and the missing-glyph box differ; a font without kana would
        // draw both as the same box and give zero.
        int differing = 0;
        for (int32_t y = 0; y < canvas.height; ++y)
            for (int32_t x = 0; x < canvas.width; ++x)
                differing += canvas.Pixel(x, y) != box.Pixel(x, y);
        EXPECT_GT(differing, 0) << face;
        EXPECT_GT(canvas.CountText(), 0) << face;
    }
}

// Bytes to use, and the text they must look like once each bad byte is read as a question mark.
struct BrokenTextCase {
    const char* name;
    std::string text;
    std::string readAs;
};

void PrintTo(const BrokenTextCase& c, std::ostream* out) { *out << c.name; }

class FontBrokenShiftJis : public ::testing::TestWithParam<BrokenTextCase> {};

TEST_P(FontBrokenShiftJis, BadBytesCountAsQuestionMarks)
{
    const BrokenTextCase& c = GetParam();
    const std::unique_ptr<Font> font = OpenLabelFont();
    ASSERT_NE(font, nullptr);
    // Both the measurement and every canvas pixel must match those of the readAs text.
    EXPECT_EQ(font->MeasureText(c.text), font->MeasureText(c.readAs));
    GuardedCanvas broken(80, 12);
    GuardedCanvas clean(80, 12);
    font->DrawText(c.text, 1, 1, broken.Canvas());
    font->DrawText(c.readAs, 1, 1, clean.Canvas());
    EXPECT_TRUE(broken.GuardIntact());
    for (int32_t y = 0; y < broken.height; ++y)
        for (int32_t x = 0; x < broken.width; ++x)
            ASSERT_EQ(broken.Pixel(x, y), clean.Pixel(x, y)) << x << "," << y;
}

// The embedded NUL case compares a string with itself, so it checks only that drawing and
// measuring it stay inside the guard and repeat exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontBrokenShiftJis,
    ::testing::Values(BrokenTextCase{"LeadByteAtTheEnd", "チ\x83", "チ?"},
                      BrokenTextCase{"LeadByteBeforeASpace", "\x83 x", "? x"},
                      BrokenTextCase{"ByteThatNeverStartsACharacter", "a\xFF" "b", "a?b"},
                      BrokenTextCase{"OnlyBytesThatNeverStartACharacter", "\x80\xA0\xFD\xFE", "????"},
                      BrokenTextCase{"EmbeddedNul", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const ::testing::TestParamInfo<BrokenTextCase>& info) { return std::string(info.param.name); });

// With no font on the machine at all (fontconfig pointed at a configuration
// without font directories, in a fresh process) opening fails cleanly.
TEST(FontDeathTest, NoFontAtAllGivesNothing)
{
    // The threadsafe style runs the test binary again for the child, so the child's fontconfig
    // starts fresh and its setenv reaches no other process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A configuration with no font directories at all.
    const std::string config = ::testing::TempDir() + "quorlin_font_test_no_fonts.conf";
    {
        std::ofstream file(config);
        file << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    // The child exits with 0 only if Open gave null; any other result or a crash fails the
    // expectation.
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            const bool none = Font::Open(kLabelFace, kLabelHeight, kNormal) == nullptr;
            std::exit(none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Removed afterwards; the parent's own environment was never changed.
    std::remove(config.c_str());
}

}  // namespace
}  // namespace platform
