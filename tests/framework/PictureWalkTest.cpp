/*
 * Tests the fixed-point walk that maps surface pixels to picture indices, and the helpers built on
 * it. FixedWalk::Over makes a walk from a picture range and a pixel count. DrawableRange keeps
 * only the walk pixels that land on the surface and read inside the picture. WalkPicture runs one
 * walk for columns and one for rows over a ByteSurface and calls a per-pixel function for each
 * pixel placed. The blend functions turn alpha and opacity into a weight and mix channels with it.
 * Each helper is driven by a table of named cases, with a few exhaustive checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "PictureWalk.h"

namespace framework_test {
namespace {

using ql::FixedWalk;
using ql::kFixedOne;
using Indices = std::vector<int64_t>;

// Collects the index read at each of the walk's first pixels, in order, for comparison with a
// table row.
Indices IndicesOf(const FixedWalk& walk, int64_t pixels)
{
    Indices indices;
    for (int64_t i = 0; i < pixels; ++i)
        indices.push_back(walk.IndexAt(i));
    return indices;
}

// ---- FixedWalk::Over ----

struct OverCase {
    const char* name;
    int64_t first;
    int64_t extent;
    int64_t pixels;
    bool backwards;
    // Picture index read at each pixel, from 0 to pixels - 1.
    Indices expected;
};

void PrintTo(const OverCase& c, std::ostream* out) { *out << c.name; }

class FixedWalkOver : public ::testing::TestWithParam<OverCase> {};

TEST_P(FixedWalkOver, TakesTheNearestPictureIndexForEveryPixel)
{
    const OverCase& c = GetParam();
    EXPECT_EQ(IndicesOf(FixedWalk::Over(c.first, c.extent, c.pixels, c.backwards), c.pixels), c.expected);
}

// Each backward row mirrors its forward row at the same pixel: index = 2 x first + extent - 1 -
// forward index. For example, ThreeOverTwo forward 0, 1 gives 2, 1, and FromAnOffset forward 2, 3,
// 4 gives 4, 3, 2. Halving skips every other index, while doubling repeats each index.
const OverCase kOverCases[] = {
    {"ForwardOneToOne", 0, 3, 3, false, {0, 1, 2}},
    {"ForwardDoubled", 0, 3, 6, false, {0, 0, 1, 1, 2, 2}},
    {"ForwardHalved", 0, 4, 2, false, {0, 2}},
    {"ForwardTwoOverThree", 0, 2, 3, false, {0, 0, 1}},
    {"ForwardThreeOverTwo", 0, 3, 2, false, {0, 1}},
    {"ForwardFromAnOffset", 2, 3, 3, false, {2, 3, 4}},
    {"ForwardOnePixel", 0, 16, 1, false, {0}},
    {"BackwardOneToOne", 0, 3, 3, true, {2, 1, 0}},
    {"BackwardDoubled", 0, 3, 6, true, {2, 2, 1, 1, 0, 0}},
    {"BackwardHalved", 0, 4, 2, true, {3, 1}},
    {"BackwardTwoOverThree", 0, 2, 3, true, {1, 1, 0}},
    {"BackwardThreeOverTwo", 0, 3, 2, true, {2, 1}},
    {"BackwardFromAnOffset", 2, 3, 3, true, {4, 3, 2}},
    {"BackwardOnePixel", 0, 16, 1, true, {15}},
};

INSTANTIATE_TEST_SUITE_P(Table, FixedWalkOver, ::testing::ValuesIn(kOverCases),
                         [](const ::testing::TestParamInfo<OverCase>& info) { return std::string(info.param.name); });

// A walk over more pixels than 65536 times the picture's extent has step 0:
// every pixel takes the first index of the range (the last one backwards).
TEST(FixedWalkOver, PixelsFarBeyondTheExtentStayOnOneIndex)
{
    // Twice kFixedOne pixels over a single index is beyond the 65536-to-1 limit, so the step is 0
    // and even the last pixel reads index 0.
    const FixedWalk forward = FixedWalk::Over(0, 1, kFixedOne * 2, false);
    const FixedWalk backward = FixedWalk::Over(0, 1, kFixedOne * 2, true);
    EXPECT_EQ(forward.step, 0);
    EXPECT_EQ(backward.step, 0);
    EXPECT_EQ(forward.IndexAt(kFixedOne * 2 - 1), 0);
    EXPECT_EQ(backward.IndexAt(kFixedOne * 2 - 1), 0);
}

// ---- DrawableRange ----

struct RangeCase {
    const char* name;
    // Fixed-point start and step of the walk; kFixedOne is one picture index.
    FixedWalk walk;
    // Surface coordinate where pixel 0 of the walk lands.
    int64_t origin;
    int64_t pixels;
    // Surface width: pixels land at origin to origin + pixels - 1, and only 0 to limit - 1 are
    // kept.
    int64_t limit;
    // Picture width: only indices 0 to extent - 1 can be read.
    int64_t extent;
    // Expected first pixel of the walk to draw; end is exclusive.
    int64_t first;
    int64_t end;  // first == end: nothing to draw
};

void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class DrawableRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DrawableRange, KeepsThePixelsOnTheSurfaceThatReadInsideThePicture)
{
    const RangeCase& c = GetParam();
    const ql::PixelRange range = ql::DrawableRange(c.walk, c.origin, c.pixels, c.limit, c.extent);
    if (c.first == c.end) {
        // For empty cases the test checks only IsEmpty, so any first and end that make an empty
        // range pass.
        EXPECT_TRUE(range.IsEmpty()) << range.first << " .. " << range.end;
        return;
    }
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.end, c.end);
}

constexpr int64_t kHalf = kFixedOne / 2;

// BeforeTheLeftEdge: pixels 0 to 4 land at -2 to 2, so pixels 0 and 1 are dropped.
// ForwardFromJustBeforeThePicture: start -1 lies just below index 0, so pixel 0 reads -1 and
// pixels 1, 2, 3 read 0, 1, 2. BackwardFromTheLastIndex reads 2, 1, 0, then -1, giving first 0 and
// end 3. StillInsideClippedBySurface: of surface positions -1 to 2, only 0 and 1 are below limit
// 2.
const RangeCase kRangeCases[] = {
    // Surface edges, with a walk that stays inside a picture of 5.
    {"WhollyOnTheSurface", {0, kFixedOne}, 2, 5, 10, 5, 0, 5},
    {"BeforeTheLeftEdge", {0, kFixedOne}, -2, 5, 10, 5, 2, 5},
    {"PastTheRightEdge", {0, kFixedOne}, 8, 5, 10, 5, 0, 2},
    {"OverBothEdges", {0, kFixedOne}, -1, 5, 3, 5, 1, 4},
    {"EndingOnTheLeftEdge", {0, kFixedOne}, -5, 5, 10, 5, 0, 0},
    {"StartingOnTheRightEdge", {0, kFixedOne}, 10, 5, 10, 5, 0, 0},
    {"OnAnEmptySurface", {0, kFixedOne}, 0, 5, 0, 5, 0, 0},
    // Picture edges going forwards: indices -2, -1, 0, 1, 2, 3, ...
    {"ForwardFromBeforeThePicture", {-2 * kFixedOne, kFixedOne}, 0, 8, 10, 3, 2, 5},
    {"ForwardFromJustBeforeThePicture", {-1, kFixedOne}, 0, 4, 10, 3, 1, 4},
    {"ForwardHalfSteps", {0, kHalf}, 0, 8, 10, 3, 0, 6},
    {"ForwardPictureAndSurfaceClip", {-2 * kFixedOne, kFixedOne}, -3, 8, 10, 3, 3, 5},
    // Picture edges going backwards: indices 4, 3, 2, 1, 0, -1, ...
    {"BackwardFromPastThePicture", {4 * kFixedOne + kHalf, -kFixedOne}, 0, 8, 10, 3, 2, 5},
    {"BackwardFromTheEndOfThePicture", {3 * kFixedOne, -kFixedOne}, 0, 8, 10, 3, 1, 4},
    {"BackwardFromTheLastIndex", {3 * kFixedOne - 1, -kFixedOne}, 0, 8, 10, 3, 0, 3},
    {"BackwardHalfSteps", {3 * kFixedOne - 1, -kHalf}, 0, 8, 10, 3, 0, 6},
    {"BackwardPictureAndSurfaceClip", {4 * kFixedOne + kHalf, -kFixedOne}, 0, 8, 4, 3, 2, 4},
    // Step 0: every pixel reads the same index.
    {"StillInsideThePicture", {kFixedOne, 0}, 0, 4, 10, 3, 0, 4},
    {"StillInsideClippedBySurface", {kFixedOne, 0}, -1, 4, 2, 3, 1, 3},
    {"StillPastThePicture", {3 * kFixedOne, 0}, 0, 4, 10, 3, 0, 0},
    {"StillBeforeThePicture", {-1, 0}, 0, 4, 10, 3, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, DrawableRange, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// ---- WalkPicture ----

// A surface of one byte a pixel, each byte naming the picture pixel put
// there.
struct ByteSurface {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> rows;

    // Filling with '.' makes untouched bytes visible in Rows(); row y points into bytes at y x
    // width.
    ByteSurface(int32_t w, int32_t h) : width(w), height(h), bytes(static_cast<size_t>(w * h), '.')
    {
        for (int y = 0; y < h; ++y)
            rows.push_back(bytes.data() + y * w);
    }

    // Reads bytes directly rather than through rows, so a shortened row table still shows every
    // row.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> out;
        for (int y = 0; y < height; ++y)
            out.emplace_back(bytes.begin() + y * width, bytes.begin() + (y + 1) * width);
        return out;
    }
};

// A 3 x 2 picture of one byte a pixel.
const uint8_t kPicture[] = {'a', 'b', 'c', 'd', 'e', 'f'};

// Stretches the whole 3 x 2 picture over area. Columns walk indices 0 to 2 over area.width pixels
// and rows walk 0 to 1 over area.height, backwards where asked. Each placed pixel copies the
// picture byte to the surface.
void Walk(ByteSurface& surface, const ql::WalkArea& area, bool backwardsX, bool backwardsY)
{
    // A walk needs at least one pixel; an empty area walks nothing anyway.
    const ql::PictureAxes axes{kPicture, 1, 3, 3, 2};
    ql::WalkPicture<1>(surface, area, FixedWalk::Over(0, 3, std::max<int64_t>(area.width, 1), backwardsX),
                       FixedWalk::Over(0, 2, std::max<int64_t>(area.height, 1), backwardsY), axes,
                       [](uint8_t* target, const uint8_t* source) { *target = *source; });
}

struct WalkCase {
    const char* name;
    // Surface left, top, width and height that the picture is stretched over.
    ql::WalkArea area;
    bool backwardsX;
    bool backwardsY;
    std::vector<std::string> expected;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class WalkPicture : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkPicture, PutsThePixelsThatLandOnTheSurface)
{
    const WalkCase& c = GetParam();
    ByteSurface surface(4, 3);
    Walk(surface, c.area, c.backwardsX, c.backwardsY);
    EXPECT_EQ(surface.Rows(), c.expected);
}

// DoubledOverTheTopLeftCorner: the six column pixels read 0,0,1,1,2,2 starting at x = -1, so x 0
// to 3 get walk pixels 1 to 4, giving a b b c. The rows read 0,0,1,1 from y = -1, so surface rows
// 0 to 2 take picture rows 0, 1, 1. NoWidth: a one-pixel walk is built, yet nothing is written.
const WalkCase kWalkCases[] = {
    {"OneToOne", {1, 0, 3, 2}, false, false, {".abc", ".def", "...."}},
    {"Reversed", {1, 1, 3, 2}, true, true, {"....", ".fed", ".cba"}},
    {"DoubledOverTheTopLeftCorner", {-1, -1, 6, 4}, false, false, {"abbc", "deef", "deef"}},
    {"DoubledOverTheBottomRightCorner", {2, 1, 6, 4}, false, false, {"....", "..aa", "..aa"}},
    {"BackwardOverAllEdges", {-2, -1, 6, 4}, true, true, {"eedd", "bbaa", "bbaa"}},
    {"WhollyLeftOfTheSurface", {-3, 0, 3, 2}, false, false, {"....", "....", "...."}},
    {"WhollyBelowTheSurface", {0, 3, 3, 2}, false, false, {"....", "....", "...."}},
    {"NoWidth", {0, 0, 0, 2}, false, false, {"....", "....", "...."}},
};

INSTANTIATE_TEST_SUITE_P(Table, WalkPicture, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// A row table shorter than the height limits the rows walked.
TEST(WalkPicture, StopsAtTheLastRowOfTheTable)
{
    ByteSurface surface(4, 3);
    // Only the first row pointer remains while height stays 3, so only surface row 0 receives a b
    // c.
    surface.rows.resize(1);
    Walk(surface, {0, 0, 3, 2}, false, false);
    EXPECT_EQ(surface.Rows(), (std::vector<std::string>{"abc.", "....", "...."}));
}

// ---- Blending ----

struct WeightCase {
    int alpha;
    int opacity;
    int weight;
};

void PrintTo(const WeightCase& c, std::ostream* out)
{
    *out << "alpha " << c.alpha << " opacity " << c.opacity;
}

class BlendWeight : public ::testing::TestWithParam<WeightCase> {};

TEST_P(BlendWeight, ScalesTheAlphaByTheOpacity)
{
    const WeightCase& c = GetParam();
    EXPECT_EQ(ql::BlendWeight(c.alpha, c.opacity), c.weight);
}

// Full alpha at opacity 128 gives 128, and 128 at 128 gives 64, both close to alpha x opacity /
// 255. Either input at 0 gives 0.
INSTANTIATE_TEST_SUITE_P(Table, BlendWeight,
                         ::testing::Values(WeightCase{255, 255, 255}, WeightCase{0, 255, 0}, WeightCase{255, 0, 0},
                                           WeightCase{0, 0, 0}, WeightCase{127, 255, 127},
                                           WeightCase{255, 128, 128}, WeightCase{128, 128, 64},
                                           WeightCase{1, 255, 1}),
                         [](const ::testing::TestParamInfo<WeightCase>& info) {
                             return "Alpha" + std::to_string(info.param.alpha) + "Opacity" +
                                    std::to_string(info.param.opacity);
                         });

// Covers all 65536 pairs. The weight stays within 0 to 255 and never drops when either input grows
// by one. ASSERT stops at the first pair that breaks this.
TEST(BlendWeight, StaysWithinAByteAndGrowsWithAlphaAndOpacity)
{
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int opacity = 0; opacity < 256; ++opacity) {
            const int weight = ql::BlendWeight(alpha, opacity);
            ASSERT_GE(weight, 0) << alpha << " " << opacity;
            ASSERT_LE(weight, 255) << alpha << " " << opacity;
            if (alpha > 0) {
                ASSERT_GE(weight, ql::BlendWeight(alpha - 1, opacity)) << alpha << " " << opacity;
            }
            if (opacity > 0) {
                ASSERT_GE(weight, ql::BlendWeight(alpha, opacity - 1)) << alpha << " " << opacity;
            }
        }
}

struct ChannelCase {
    int surface;
    int picture;
    int weight;
    int result;
};

void PrintTo(const ChannelCase& c, std::ostream* out)
{
    *out << c.picture << " over " << c.surface << " at weight " << c.weight;
}

class BlendChannel : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(BlendChannel, MixesThePictureIntoTheSurface)
{
    const ChannelCase& c = GetParam();
    EXPECT_EQ(ql::BlendChannel(static_cast<uint8_t>(c.surface), static_cast<uint8_t>(c.picture), c.weight),
              c.result);
}

// At weight 128, 255 over 0 gives 128 but 0 over 255 gives 127. 1 over 1 at weight 127 gives 0: a
// result may be one below the smaller input, which the exhaustive test below allows.
INSTANTIATE_TEST_SUITE_P(
    Table, BlendChannel,
    ::testing::Values(ChannelCase{10, 200, 0, 10}, ChannelCase{10, 200, 255, 200}, ChannelCase{255, 0, 255, 0},
                      ChannelCase{0, 255, 0, 0}, ChannelCase{0, 255, 128, 128}, ChannelCase{255, 0, 128, 127},
                      ChannelCase{255, 255, 127, 255}, ChannelCase{100, 100, 64, 100},
                      ChannelCase{1, 1, 127, 0}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) {
        return std::to_string(info.param.picture) + "Over" + std::to_string(info.param.surface) + "Weight" +
               std::to_string(info.param.weight);
    });

// Every channel of every pixel at every weight: the result never passes the
// larger of the two values (so never 255) nor falls more than one below the
// smaller; weight 0 keeps the surface and weight 255 takes the picture.
TEST(BlendChannel, EveryValueStaysBetweenSurfaceAndPicture)
{
    // Checks all 256 x 256 x 256 combinations. FAIL returns from the test, so only the first bad
    // combination is reported.
    for (int weight = 0; weight < 256; ++weight)
        for (int surface = 0; surface < 256; ++surface)
            for (int picture = 0; picture < 256; ++picture) {
                const int result =
                    ql::BlendChannel(static_cast<uint8_t>(surface), static_cast<uint8_t>(picture), weight);
                const int low = std::min(surface, picture);
                const int high = std::max(surface, picture);
                if (result > high || result + 1 < low || (weight == 0 && result != surface) ||
                    (weight == 255 && result != picture))
                    FAIL() << picture << " over " << surface << " at weight " << weight << " gives " << result;
            }
}

TEST(BlendPixel, OpacityZeroKeepsTheSurfaceAndFullAlphaReplacesIt)
{
    // Picture pixels have four bytes, the fourth read as alpha; surface pixels have three.
    const uint8_t picture[4] = {10, 20, 30, 255};
    uint8_t kept[3] = {200, 100, 50};
    // Opacity 0 makes the weight 0 whatever the alpha, so the surface is kept.
    ql::BlendPixel(kept, picture, 0);
    EXPECT_EQ(std::vector<uint8_t>(kept, kept + 3), (std::vector<uint8_t>{200, 100, 50}));
    uint8_t replaced[3] = {200, 100, 50};
    ql::BlendPixel(replaced, picture, 255);
    EXPECT_EQ(std::vector<uint8_t>(replaced, replaced + 3), (std::vector<uint8_t>{10, 20, 30}));
    // Alpha 127 at full opacity is weight 127: about half of each.
    uint8_t half[3] = {10, 20, 30};
    const uint8_t translucent[4] = {0, 0, 255, 127};
    ql::BlendPixel(half, translucent, 255);
    // At weight 127, 10 and 20 blended toward 0 become 5 and 10, and 30 blended toward 255 becomes
    // 142.
    EXPECT_EQ(std::vector<uint8_t>(half, half + 3), (std::vector<uint8_t>{5, 10, 142}));
}

}  // namespace
}  // namespace framework_test
