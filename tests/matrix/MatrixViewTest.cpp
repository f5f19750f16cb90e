/*
 * Table-driven tests of the pixel-to-cell and cell-to-pixel conversions, plus a check that
 * CellSizeView uses each model's own cell size. Each ConversionCase pairs a pixel, a cell size and
 * a cell, and the same struct drives both directions; PrintTo gives gtest readable failure
 * messages.
 */
#include <climits>
#include <ostream>

#include "MatrixTestSupport.h"

namespace matrix_test {
namespace {

struct ConversionCase {
    ql::Point pixel;
    ql::Extent cellSize;
    ql::Point cell;
};

void PrintTo(const ConversionCase& c, std::ostream* out)
{
    *out << "pixel (" << c.pixel.x << ", " << c.pixel.y << "), cells of " << c.cellSize.width << " x "
         << c.cellSize.height << ", cell (" << c.cell.x << ", " << c.cell.y << ")";
}

class PixelToCell : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PixelToCell, TruncatesTowardsZero)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(matrix::PixelToCell(c.pixel, c.cellSize), c.cell);
}

// Division truncates toward zero: with 16-pixel cells, -1 and -15 both give cell 0, and -33 with
// 16 gives -2. INT_MIN over 256 is -8388608, and the last row shows that a cell side of zero or
// below leaves the coordinate as it was.
INSTANTIATE_TEST_SUITE_P(Table, PixelToCell,
                         ::testing::Values(ConversionCase{{0, 0}, {16, 16}, {0, 0}},
                                           ConversionCase{{15, 15}, {16, 16}, {0, 0}},
                                           ConversionCase{{16, 31}, {16, 16}, {1, 1}},
                                           ConversionCase{{32, 0}, {16, 8}, {2, 0}},
                                           ConversionCase{{-1, -15}, {16, 16}, {0, 0}},
                                           ConversionCase{{-16, -17}, {16, 16}, {-1, -1}},
                                           ConversionCase{{-33, 40}, {16, 8}, {-2, 5}},
                                           ConversionCase{{INT_MIN, INT_MAX}, {1, 1}, {INT_MIN, INT_MAX}},
                                           ConversionCase{{INT_MIN, INT_MAX}, {256, 256}, {-8388608, 8388607}},
                                           ConversionCase{{5, -3}, {0, -4}, {5, -3}}));

class CellToPixel : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CellToPixel, GivesTheTopLeftCorner)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(matrix::CellToPixel(c.cell, c.cellSize), c.pixel);
}

// Cell {2, 3} times 16 gives pixel {32, 48}. In the last row, cell {INT_MAX/2, INT_MIN/2} times
// 256 is expected to end at INT_MAX and INT_MIN instead of wrapping. A {0, 0} cell size leaves the
// cell unchanged as the pixel.
INSTANTIATE_TEST_SUITE_P(Table, CellToPixel,
                         ::testing::Values(ConversionCase{{0, 0}, {16, 16}, {0, 0}},
                                           ConversionCase{{32, 48}, {16, 16}, {2, 3}},
                                           ConversionCase{{-16, -8}, {16, 8}, {-1, -1}},
                                           ConversionCase{{5, -3}, {0, 0}, {5, -3}},
                                           ConversionCase{{INT_MAX, INT_MIN}, {256, 256}, {INT_MAX / 2, INT_MIN / 2}}));

TEST(MatrixView, ConvertsWithTheGivenModelsCellSize)
{
    CellSizeView view;
    TipLikeModel small;
    small.cellSize = {8, 8};
    TipLikeModel large;
    large.cellSize = {32, 16};
    ql::Point cell{0, 0};
    // 40 over 8 gives 5 on both axes. With 32 by 16 cells, 40 gives column 1 and row 2, and
    // converting cell {1, 2} back gives pixel {32, 32}.
    view.PointToCell(&small, &cell, {40, 40});
    EXPECT_EQ(cell, (ql::Point{5, 5}));
    view.PointToCell(&large, &cell, {40, 40});
    EXPECT_EQ(cell, (ql::Point{1, 2}));
    ql::Point pixel{0, 0};
    view.CellToPoint(&large, &pixel, {1, 2});
    EXPECT_EQ(pixel, (ql::Point{32, 32}));
}

}  // namespace
}  // namespace matrix_test
