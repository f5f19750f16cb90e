/*
 * Checks the selection operations of a mask fitted to a small test model. These are flood fill
 * over four-neighbour regions, selecting every alike cell or every cell matching a sample, invert,
 * and select all or none, along with the effect SetValue has on the bounds. It also checks
 * merging, subtracting and copying between masks, which clip to both grids and add or subtract
 * byte values, and flood fills on grids of up to 4096 x 4096 cells. Pictures show a nonzero byte
 * as '#' and a zero byte as '.', and expected bounds have exclusive right and bottom edges.
 */
#include <ostream>

#include "MatrixTestSupport.h"

namespace matrix_test {
namespace {

using matrix::MatrixMask;
using Rows = std::vector<std::string>;

// Two regions of 1s that touch only at corners, and pockets of 0s that do
// the same: four-neighbour filling keeps them apart.
const Rows kCorners = {
    "11....",
    "11....",
    "..1...",
    "...11.",
};

// Each test starts with kCorners loaded into the model and the mask fitted to its 6 x 4 grid, with
// nothing selected.
class MaskSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.Load(kCorners);
        mask.FitToModel(&model);
    }

    TipLikeModel model;
    MatrixMask mask;
};

// seed is where the fill starts, and expected is the picture afterwards. A tolerance of 1 keeps 0
// and 1 apart and 2 joins them. In every case shown, a cell counts as alike when it differs from
// the seed's value by less than the tolerance.
struct FloodCase {
    ql::Point seed;
    int tolerance;
    Rows expected;
};

void PrintTo(const FloodCase& flood, std::ostream* out)
{
    *out << "seed (" << flood.seed.x << ", " << flood.seed.y << "), tolerance " << flood.tolerance;
}

// Combines the fixture's model and mask with a table parameter, so each case starts from a fresh
// kCorners grid.
class FloodFill : public MaskSelection, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(FloodFill, FillsTheFourConnectedRegion)
{
    const FloodCase& flood = GetParam();
    mask.FloodFill(255, &model, flood.seed, flood.tolerance);
    EXPECT_EQ(Picture(mask), flood.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FloodFill,
    ::testing::Values(
        // The diagonal 1 at (2, 2) does not join the block.
        FloodCase{{0, 0}, 1, {"##....", "##....", "......", "......"}},
        FloodCase{{3, 3}, 1, {"......", "......", "......", "...##."}},
        FloodCase{{2, 2}, 1, {"......", "......", "..#...", "......"}},
        // The 0s at the lower left touch the others only diagonally.
        FloodCase{{5, 0}, 1, {"..####", "..####", "...###", ".....#"}},
        FloodCase{{0, 3}, 1, {"......", "......", "##....", "###..."}},
        // A tolerance of 2 makes 0 and 1 alike: everything is one region.
        FloodCase{{0, 0}, 2, {"######", "######", "######", "######"}}));

TEST_F(MaskSelection, FloodFillIgnoresValueAndWritesTheSimilarityByte)
{
    // The value passed is 0, yet each filled cell holds 255.
    mask.FloodFill(0, &model, {0, 0}, 1);
    EXPECT_EQ(Picture(mask), (Rows{"##....", "##....", "......", "......"}));
    EXPECT_EQ(mask.GetBitmap()->Row(1)[1], 255);
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 2, 2}));
}

TEST_F(MaskSelection, FloodFillWithToleranceZeroClearsTheWholeConnectedGrid)
{
    // Selecting everything first shows that the fill writes 0 over cells already at 255, rather
    // than only adding to the selection.
    mask.SelectAll(&model, true);
    mask.FloodFill(255, &model, {3, 1}, 0);
    EXPECT_EQ(Picture(mask), (Rows{"......", "......", "......", "......"}));
    EXPECT_FALSE(mask.HasSelection());
}

TEST_F(MaskSelection, SeedOutsideTheGridChangesNothing)
{
    // The seeds lie left of, right of and below the 6 x 4 grid, and INT32_MIN is the most negative
    // column.
    for (const ql::Point seed : {ql::Point{-1, 0}, ql::Point{6, 0}, ql::Point{0, 4}, ql::Point{INT32_MIN, 0}}) {
        mask.FloodFill(255, &model, seed, 1);
        mask.SelectSimilar(255, &model, seed, 1);
    }
    EXPECT_EQ(Picture(mask), (Rows{"......", "......", "......", "......"}));
}

TEST_F(MaskSelection, SelectSimilarTakesEveryAlikeCellAnywhere)
{
    // The seed at (4, 3) holds 1, so all seven 1s are selected even though they form three
    // separate regions. The rightmost of them is at column 4, which gives a right edge of 5.
    mask.SelectSimilar(255, &model, {4, 3}, 1);
    EXPECT_EQ(Picture(mask), (Rows{"##....", "##....", "..#...", "...##."}));
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 5, 4}));
}

TEST_F(MaskSelection, SelectMatchingComparesWithTheSample)
{
    ByteCell sample;
    sample.value = 0;
    // With a sample value of 0, every 0 cell is selected, which is the exact complement of
    // kCorners' 1s.
    mask.SelectMatching(&model, &sample, 1);
    EXPECT_EQ(Picture(mask), (Rows{"..####", "..####", "##.###", "###..#"}));
}

TEST_F(MaskSelection, SimilarityCoversOnlyCellsTheModelAndTheMaskShare)
{
    TipLikeModel larger;
    // The larger model is 7 x 5 and all 1s, but only the 6 x 4 cells the mask has are written.
    larger.Load({"1111111", "1111111", "1111111", "1111111", "1111111"});
    mask.SelectSimilar(255, &larger, {0, 0}, 1);
    mask.FloodFill(255, &larger, {0, 0}, 1);
    EXPECT_EQ(Picture(mask), (Rows{"######", "######", "######", "######"}));
}

TEST_F(MaskSelection, InvertOfNothingSelectsEverything)
{
    mask.InvertSelection(&model);
    EXPECT_EQ(Picture(mask), (Rows{"######", "######", "######", "######"}));
    // The last cell holds the full byte 255, not merely some nonzero value.
    EXPECT_EQ(mask.GetBitmap()->Row(3)[5], 255);
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 6, 4}));
}

TEST_F(MaskSelection, SelectAllAndNone)
{
    mask.SelectAll(&model, true);
    EXPECT_TRUE(mask.HasSelection());
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 6, 4}));
    mask.SelectAll(&model, false);
    EXPECT_FALSE(mask.HasSelection());
    EXPECT_EQ(Picture(mask), (Rows{"......", "......", "......", "......"}));
    ql::Rect out{9, 9, 9, 9};
    // Reports false once nothing is selected.
    EXPECT_FALSE(mask.GetSelectionBounds(&out));
}

TEST(MaskSetValue, ZeroOnAFreshMaskSetsBoundsButNotSelected)
{
    MatrixMask mask;
    Fit(mask, 4, 4);
    // Writing 0 still widens the bounds to the single cell {2, 3, 3, 4} while leaving the flag
    // unset. The point (9, 9) lies outside the 4 x 4 grid and sets nothing.
    mask.SetValue(0, {2, 3});
    EXPECT_FALSE(mask.HasSelection());
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{2, 3, 3, 4}));
    mask.SetValue(255, {9, 9});
    EXPECT_FALSE(mask.HasSelection());
}

TEST(MaskMerge, FreshBoundsTakePartInTheUnion)
{
    MatrixMask other;
    Fit(other, 10, 10);
    other.FillRect(200, {5, 5, 8, 8});
    MatrixMask mask;
    Fit(mask, 10, 10);
    // The fresh mask's bounds {0, 0, 0, 0} join the union with {5, 5, 8, 8} to give {0, 0, 8, 8},
    // although no cell above row 5 or left of column 5 is selected.
    mask.MergeSelection(&other);
    EXPECT_TRUE(mask.HasSelection());
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 8, 8}));
    EXPECT_EQ(mask.GetBitmap()->Row(6)[6], 200);
    // Merging again adds 200 to 200, and the expected 255 shows the sum is held at the byte's top.
    mask.MergeSelection(&other);
    EXPECT_EQ(mask.GetBitmap()->Row(6)[6], 255);
}

TEST(MaskMerge, ClipsToBothGrids)
{
    MatrixMask other;
    Fit(other, 8, 8);
    other.FillRect(255, {0, 0, 8, 8});
    MatrixMask mask;
    Fit(mask, 3, 2);
    mask.MergeSelection(&other);
    EXPECT_EQ(Picture(mask), (Rows{"###", "###"}));
}

TEST(MaskSubtract, RemovesTheOtherSelection)
{
    MatrixMask other;
    Fit(other, 4, 2);
    other.FillRect(100, {0, 0, 2, 2});
    MatrixMask mask;
    Fit(mask, 4, 2);
    mask.FillRect(255, {1, 0, 4, 2});
    mask.SubtractSelection(&other);
    // Subtracting takes 100 off 255 and leaves 155 at (1, 0). Column 0 held 0 and stays at 0.
    EXPECT_EQ(mask.GetBitmap()->Row(0)[1], 155);
    EXPECT_EQ(Picture(mask), (Rows{".###", ".###"}));
    // Subtracting the mask from itself brings every byte to 0 and resets the bounds to the empty
    // rectangle.
    mask.SubtractSelection(&mask);
    EXPECT_FALSE(mask.HasSelection());
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 0, 0}));
}

TEST(MaskCopy, TakesSizeBytesFlagAndBounds)
{
    MatrixMask source;
    Fit(source, 3, 2);
    source.SetValue(255, {2, 1});
    MatrixMask copy;
    // A fresh, unfitted mask is already the same kind as the source.
    EXPECT_TRUE(copy.IsSameKind(&source));
    copy.CopyFrom(&source);
    EXPECT_EQ(Picture(copy), (Rows{"...", "..#"}));
    EXPECT_TRUE(copy.HasSelection());
    EXPECT_EQ(BoundsOf(copy), (ql::Rect{2, 1, 3, 2}));
}

// A grid as large as the benchmarks take: filling it span by span needs no
// stack in proportion to the grid.
TEST(LargeFlood, FillsAnEmpty4096Grid)
{
    TipLikeModel model;
    model.SetGridSize({4096, 4096});
    MatrixMask mask;
    mask.FitToModel(&model);
    // The seed is in the middle, and every cell, corners included, must be reached.
    mask.FloodFill(255, &model, {2048, 2048}, 1);
    const matrix::MaskBitmap& bitmap = *mask.GetBitmap();
    EXPECT_EQ(bitmap.Row(0)[0], 255);
    EXPECT_EQ(bitmap.Row(4095)[4095], 255);
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 4096, 4096}));
}

// Walls in every odd column, open at the top and bottom in turn: one
// corridor that winds through the whole grid.
TEST(LargeFlood, FollowsAWindingCorridor)
{
    const int side = 1024;
    TipLikeModel model;
    model.SetGridSize({side, side});
    for (int x = 1; x < side; x += 2)
        for (int y = 0; y < side; ++y)
            model.Cell({x, y}) = 1;
    // Wall column x opens at the bottom row when x % 4 == 1 and at the top row otherwise, so the
    // corridor turns at alternate ends.
    for (int x = 1; x < side; x += 2)
        model.Cell({x, x % 4 == 1 ? side - 1 : 0}) = 0;
    MatrixMask mask;
    mask.FitToModel(&model);
    mask.FloodFill(255, &model, {0, 0}, 1);
    size_t selected = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            selected += mask.GetBitmap()->Row(y)[x] != 0;
    // The fill reaches all 512 even columns of 1024 cells, plus the one opening in each of the 512
    // walls: 524,288 + 512 = 524,800 cells.
    EXPECT_EQ(selected, static_cast<size_t>(side / 2) * side + side / 2);
}

}  // namespace
}  // namespace matrix_test
