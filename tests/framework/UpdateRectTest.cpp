/*
 * Tests the rectangle helpers and a view's update rectangle, as TestView keeps it through
 * TUpdateRect. NormalizeRect puts each pair of sides in order. UniteRects normalises both inputs
 * and takes their bounding box. A view's AddUpdateRect, ClearUpdateRect and GetUpdateRect build
 * that rectangle up again after each clear, with empty rectangles handled as the cases show.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Rects.h"
#include "TestLayerKind.h"

namespace framework_test {
namespace {

TEST(RectsTest, NormalizeSwapsReversedSides)
{
    EXPECT_EQ(ql::NormalizeRect(ql::Rect{10, 20, 1, 2}), (ql::Rect{1, 2, 10, 20}));
    EXPECT_EQ(ql::NormalizeRect(ql::Rect{1, 20, 10, 2}), (ql::Rect{1, 2, 10, 20}));
    EXPECT_EQ(ql::NormalizeRect(ql::Rect{-5, -5, 5, 5}), (ql::Rect{-5, -5, 5, 5}));
}

TEST(RectsTest, UnionNormalisesBothAndIncludesTheEmptyRectanglesOrigin)
{
    EXPECT_EQ(ql::UniteRects(ql::Rect{10, 10, 5, 5}, ql::Rect{20, 0, 30, 8}), (ql::Rect{5, 0, 30, 10}));
    // The empty rectangle still counts as the point 0,0, so uniting it with 5,5 to 10,10 pulls the
    // box out to the origin.
    EXPECT_EQ(ql::UniteRects(ql::Rect{5, 5, 10, 10}, ql::Rect{0, 0, 0, 0}), (ql::Rect{0, 0, 10, 10}));
    EXPECT_EQ(ql::UniteRects(ql::Rect{-4, -3, -1, -2}, ql::Rect{2, 3, 1, 1}), (ql::Rect{-4, -3, 2, 3}));
}

// A view's update rectangle through the IView slots, after a sequence of
// additions that follows a clear.
struct UpdateCase {
    const char* label;
    std::vector<ql::Rect> added;
    ql::Rect expected;
};

void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.label; }

class UpdateRectTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateRectTest, AddedRectanglesMakeTheUpdateRectangle)
{
    const UpdateCase& c = GetParam();
    TestView view;
    const ql::Rect stale{1, 2, 3, 4};
    // Adding a stale rectangle first means every case also shows that ClearUpdateRect discards it.
    view.AddUpdateRect(&stale);
    view.ClearUpdateRect();
    for (const ql::Rect& area : c.added)
        view.AddUpdateRect(&area);
    ql::Rect out{9, 9, 9, 9};
    EXPECT_EQ(view.GetUpdateRect(&out), &out);
    EXPECT_EQ(out, c.expected);
}

// The first rectangle after a clear is kept as given, even if reversed. An empty first one is
// replaced by the next, while an empty one added later unites as the point 0,0. In
// negativeCoordinates, the second rectangle normalises to -30,-40 to -1,-1, which covers the
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateRectTest,
    ::testing::Values(
        UpdateCase{"nothingAdded", {}, {0, 0, 0, 0}},
        UpdateCase{"firstTakenUnnormalised", {{10, 10, 5, 5}}, {10, 10, 5, 5}},
        UpdateCase{"secondNormalisesAndUnites", {{10, 10, 5, 5}, {20, 0, 30, 8}}, {5, 0, 30, 10}},
        UpdateCase{"emptyAddedExtendsToOrigin", {{5, 5, 10, 10}, {0, 0, 0, 0}}, {0, 0, 10, 10}},
        UpdateCase{"emptyFirstIsReplacedByTheNext", {{0, 0, 0, 0}, {8, 9, 3, 4}}, {8, 9, 3, 4}},
        UpdateCase{"emptyInsideTheAreaChangesNothing",
                   {{-5, -5, 0, 0}, {0, 0, 0, 0}, {4, 4, 2, 2}},
                   {-5, -5, 4, 4}},
        UpdateCase{"negativeCoordinates", {{-10, -20, -5, -15}, {-1, -1, -30, -40}}, {-30, -40, -1, -1}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(UpdateRectViewTest, NewViewHasAnEmptyUpdateRectangle)
{
    TestView view;
    ql::Rect out{9, 9, 9, 9};
    EXPECT_EQ(*view.GetUpdateRect(&out), (ql::Rect{0, 0, 0, 0}));
}

}  // namespace
}  // namespace framework_test
