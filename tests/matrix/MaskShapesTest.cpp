/*
 * Draws shapes on fresh masks and compares the selected cells with hand-drawn pictures. One table
 * covers lines, polylines, rectangles, ellipses, rows and columns, and a second covers polygons.
 * Each case fits the mask to its picture's size, so coordinates outside the grid, swapped corners,
 * zero sizes and points at the ends of the 32-bit range all meet the grid's edges. Further tests
 * compare an ellipse outline cut by the grid with the same outline drawn whole on a larger grid,
 * and check that the selection bounds follow the cells actually written.
 */
#include <climits>
#include <functional>

#include "MatrixTestSupport.h"

namespace matrix_test {
namespace {

using matrix::MatrixMask;
using Rows = std::vector<std::string>;

// draw is applied to a mask already fitted to expected's width and height, and name labels the
// case in failure output.
struct ShapeCase {
    const char* name;
    std::function<void(MatrixMask&)> draw;
    Rows expected;
};

// Lets the test framework print a case by its name rather than by its callable.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }


// Each picture was drawn by hand from the shape's rule; the mask starts
// empty with the picture's size.
const ShapeCase kShapes[] = {
    {"line along a row stops before its end",
     [](MatrixMask& m) { m.DrawLine(255, {0, 0}, {3, 0}); },
     {"###...", "......", "......", "......"}},
    {"line to itself draws nothing", [](MatrixMask& m) { m.DrawLine(255, {2, 2}, {2, 2}); },
     {"......", "......", "......", "......"}},
    {"flat line steps in 24.8",
     [](MatrixMask& m) { m.DrawLine(255, {0, 0}, {5, 3}); },
     {"#.....", ".##...", "...##.", "......"}},
    {"steep line drawn upwards",
     [](MatrixMask& m) { m.DrawLine(255, {1, 3}, {3, 0}); },
     {"......", "..#...", "..#...", ".#...."}},
    {"flat line drawn leftwards",
     [](MatrixMask& m) { m.DrawLine(255, {4, 0}, {0, 2}); },
     {"....#.", "..##..", ".#....", "......"}},
    {"line from outside the grid is clipped cell by cell",
     [](MatrixMask& m) { m.DrawLine(255, {-2, 1}, {3, 1}); },
     {"......", "###...", "......", "......"}},
    {"line across the whole 32-bit range",
     [](MatrixMask& m) { m.DrawLine(255, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}); },
     {"#.....", ".#....", "..#...", "...#.."}},
    {"polyline shares its joints",
     [](MatrixMask& m) {
         // Each segment stops before its end point, just as (0, 0) to (3, 0) alone covers only
         // columns 0 to 2. The joint (3, 0) is therefore drawn as the start of the second segment,
         // and the last point (3, 3) is left out.
         const ql::Point points[] = {{0, 0}, {3, 0}, {3, 3}};
         m.DrawPolyline(255, points, 3);
     },
     {"####..", "...#..", "...#..", "......"}},
    {"filled rectangle given corner last",
     [](MatrixMask& m) { m.FillRect(255, {4, 3, 1, 1}); },
     {"......", ".###..", ".###..", "......"}},
    {"zero-size rectangle selects nothing", [](MatrixMask& m) { m.FillRect(255, {2, 2, 2, 4}); },
     {"......", "......", "......", "......"}},
    {"rectangle frame",
     [](MatrixMask& m) { m.FrameRect(255, {0, 0, 4, 3}); },
     {"####..", "#..#..", "####..", "......"}},
    {"rectangle frame cut by the grid's edge",
     [](MatrixMask& m) { m.FrameRect(255, {-1, -1, 3, 3}); },
     {"..#...", "..#...", "###...", "......"}},
    {"filled circle of four cells",
     [](MatrixMask& m) { m.FillEllipse(255, {0, 0, 4, 4}); },
     {".##...", "####..", "####..", ".##..."}},
    {"circle outline of four cells",
     [](MatrixMask& m) { m.FrameEllipse(255, {0, 0, 4, 4}); },
     {".##...", "#..#..", "#..#..", ".##..."}},
    {"filled ellipse of odd width",
     [](MatrixMask& m) { m.FillEllipse(255, {0, 0, 5, 3}); },
     {".###..", "#####.", ".###..", "......"}},
    {"ellipse outline of odd width adds its top and bottom middle",
     [](MatrixMask& m) { m.FrameEllipse(255, {0, 0, 5, 3}); },
     {".###..", "#...#.", ".###..", "......"}},
    {"one-column ellipse is a column segment",
     [](MatrixMask& m) { m.FillEllipse(255, {2, 0, 3, 3}); },
     {"..#...", "..#...", "..#...", "......"}},
    {"one-column ellipse outline is a column segment",
     [](MatrixMask& m) { m.FrameEllipse(255, {2, 1, 3, 4}); },
     {"......", "..#...", "..#...", "..#..."}},
    {"one-cell ellipse", [](MatrixMask& m) { m.FillEllipse(255, {3, 2, 4, 3}); },
     {"......", "......", "...#..", "......"}},
    {"ellipse of radius 0 selects nothing",
     [](MatrixMask& m) {
         // A width of 0 here, and a height of 0 on the next line, each leave one radius at 0, and
         // neither draws anything.
         m.FillEllipse(255, {2, 1, 2, 3});
         m.FrameEllipse(255, {1, 2, 4, 2});
     },
     {"......", "......", "......", "......"}},
    {"ellipse over the whole 32-bit range covers the grid",
     [](MatrixMask& m) { m.FillEllipse(255, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}); },
     {"######", "######", "######", "######"}},
    {"filled row and column",
     [](MatrixMask& m) {
         // The row and the column cross at (4, 1), which is written twice with the same value.
         m.FillRow(255, 1);
         m.FillColumn(255, 4);
     },
     {"....#.", "######", "....#.", "....#."}},
};

class MaskShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MaskShapes, SelectsTheCellsOfThePicture)
{
    const ShapeCase& shape = GetParam();
    MatrixMask mask;
    // The width is taken from the first row and the height from the number of rows, so every
    // picture needs at least one row.
    Fit(mask, static_cast<int>(shape.expected[0].size()), static_cast<int>(shape.expected.size()));
    shape.draw(mask);
    EXPECT_EQ(Picture(mask), shape.expected) << shape.name;
}

INSTANTIATE_TEST_SUITE_P(Table, MaskShapes, ::testing::ValuesIn(kShapes));

// points are the polygon's vertices in drawing order, and expected is the picture on a 6 x 5 grid.
struct PolygonCase {
    const char* name;
    std::vector<ql::Point> points;
    Rows expected;
};

// Lets the test framework print a case by its name rather than by its vertices.
void PrintTo(const PolygonCase& c, std::ostream* out) { *out << c.name; }


// Scan-line fill: each row fills between pairs of edges, both ends
// included, and the row of the lowest vertex has no active edge left.
const PolygonCase kPolygons[] = {
    {"square", {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {"####..", "####..", "####..", "......", "......"}},
    {"right triangle", {{0, 0}, {4, 0}, {0, 4}}, {"#####.", "####..", "###...", "##....", "......"}},
    {"diamond", {{2, 0}, {4, 2}, {2, 4}, {0, 2}}, {"..#...", ".###..", "#####.", ".###..", "......"}},
    {"two points make a segment", {{1, 1}, {1, 3}}, {"......", ".#....", ".#....", "......", "......"}},
    {"one point draws nothing", {{2, 2}}, {"......", "......", "......", "......", "......"}},
    {"all points on one row draw nothing",
     {{0, 2}, {3, 2}, {5, 2}},
     {"......", "......", "......", "......", "......"}},
    {"horizontal edges need no edge of their own",
     {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {0, 4}},
     {"###...", "###...", "#####.", "#####.", "......"}},
    {"bow tie pairs its edges in order of x",
     {{0, 0}, {4, 4}, {4, 0}, {0, 4}},
     {"#...#.", "##.##.", "#####.", "##.##.", "......"}},
    {"no points draw nothing", {}, {"......", "......", "......", "......", "......"}},
    {"triangle reaching above and left of the grid",
     {{-2, -2}, {4, -2}, {-2, 4}},
     {"###...", "##....", "#.....", "......", "......"}},
    {"triangle over the whole 32-bit range",
     {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}},
     {"######", ".#####", "..####", "...###", "....##"}},
};

class PolygonFill : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonFill, SelectsTheCellsOfThePicture)
{
    const PolygonCase& polygon = GetParam();
    MatrixMask mask;
    // The grid is 6 x 5, which leaves a bottom row to show that the row of the lowest vertex stays
    // unfilled. The square reaching row 3 fills only rows 0 to 2, and in each of those it includes
    // both end columns 0 and 3.
    Fit(mask, 6, 5);
    // The case with no points passes a count of 0.
    mask.FillPolygon(255, polygon.points.data(), static_cast<int>(polygon.points.size()));
    EXPECT_EQ(Picture(mask), polygon.expected) << polygon.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PolygonFill, ::testing::ValuesIn(kPolygons));

// An outline cut by the grid's edges draws, inside the grid, exactly the cells
// the whole outline has there.
TEST(MaskShapes, OutlineCutByTheGridDrawsTheCellsOfTheWholeOutline)
{
    // The boxes reach past every edge of the 6 x 6 grid, and once shifted by kMargin each one fits
    // the 86 x 86 grid. The widest, {-20, -20, 26, 26}, becomes {20, 20, 66, 66}.
    const ql::Rect boxes[] = {{-20, -20, 26, 26}, {-3, 1, 9, 12}, {2, -5, 7, 4}, {-6, -6, 3, 3}, {1, 2, 12, 14}};
    for (const ql::Rect& box : boxes) {
        constexpr int kMargin = 40;
        MatrixMask whole;
        Fit(whole, 6 + 2 * kMargin, 6 + 2 * kMargin);
        whole.FrameEllipse(255, {box.left + kMargin, box.top + kMargin, box.right + kMargin, box.bottom + kMargin});
        Rows expected;
        // Columns 40 to 45 of each row, and then rows 40 to 45, are the cells that fall on the 6 x
        // 6 grid once the shift is undone.
        for (const std::string& row : Picture(whole))
            expected.push_back(row.substr(kMargin, 6));
        expected = Rows(expected.begin() + kMargin, expected.begin() + kMargin + 6);
        MatrixMask cut;
        Fit(cut, 6, 6);
        cut.FrameEllipse(255, box);
        EXPECT_EQ(Picture(cut), expected) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

TEST(MaskShapeBounds, FollowTheCellsWritten)
{
    MatrixMask mask;
    Fit(mask, 6, 4);
    // The end point (5, 3) is not drawn, and the last cell written is (4, 2), so the bounds stop
    // at {0, 0, 5, 3}.
    mask.DrawLine(255, {0, 0}, {5, 3});
    EXPECT_TRUE(mask.HasSelection());
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 5, 3}));
    // Row 3 across all 6 columns widens the bounds to the whole grid.
    mask.FillRow(255, 3);
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 6, 4}));
}

TEST(MaskShapeBounds, ShapeOutsideTheGridLeavesNothingSelected)
{
    MatrixMask mask;
    Fit(mask, 4, 4);
    // The rectangle lies wholly outside the 4 x 4 grid, so the bounds stay empty rather than
    // taking the off-grid rectangle.
    mask.FillRect(255, {10, 10, 12, 12});
    EXPECT_EQ(Picture(mask), (Rows{"....", "....", "....", "...."}));
    EXPECT_FALSE(mask.HasSelection());
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 0, 0}));
}

TEST(MaskShapeBounds, DeselectingEverythingLeavesTheEmptyRectangle)
{
    MatrixMask mask;
    Fit(mask, 5, 5);
    mask.FillEllipse(255, {1, 1, 4, 4});
    // Clearing every cell resets the bounds to empty rather than keeping the extent of the
    // ellipse.
    mask.FillRect(0, {0, 0, 5, 5});
    EXPECT_FALSE(mask.HasSelection());
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 0, 0}));
}

TEST(MaskShapeBounds, PartialValuesCountAsSelected)
{
    MatrixMask mask;
    Fit(mask, 4, 3);
    mask.FillRow(255, 1);
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 1, 4, 2}));
    // The 7 is stored as given, and any nonzero byte widens the bounds, so row 2 now falls inside
    // them.
    mask.SetValue(7, {3, 2});
    EXPECT_EQ(mask.GetBitmap()->Row(2)[3], 7);
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 1, 4, 3}));
}

}  // namespace
}  // namespace matrix_test
