/*
 * Tests the group layer kind loaded from the plug-in directory. The children are probes whose
 * views record each Draw call in the shared calls list instead of painting. A test creates groups
 * through the manager, adds stack-held probes or other groups as children, then calls the group
 * view's DrawChildren, GetChildrenExtent or Draw. It compares the recorded calls, the extent or
 * the blended canvas with what it expects. Child lists are emptied before the probes end, and the
 * fixture destroys every group it made in TearDown. The tables cover scaling, opacity, frames and
 * positions at the edges of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "PixelBuffer.h"
#include "qlpim/PlugIns.h"
#include "support/NullParts.h"

namespace {

// What a child's view was asked to draw.
struct DrawCall {
    std::string who;
    ql::Rect destination;
    ql::Rect source;
    int opacity;
};

// Shared by all probe views. It is cleared in SetUp and before each looped case, so it holds only
// the calls of the current draw.
std::vector<DrawCall> calls;

// A child with a picture of a fixed size whose view records its drawing.
class ProbeModel : public test_support::NullModel<> {
public:
    explicit ProbeModel(ql::Extent size) : size(size) {}
    void GetExtent(ql::Extent* out) override { *out = size; }
    ql::Extent size;
};

class ProbeView : public test_support::NullView<> {
public:
    explicit ProbeView(std::string who) : who(std::move(who)) {}
    // Reports the model's fixed size, which the group then scales and places.
    void GetDrawExtent(ql::IModel* model, ql::Extent* out) override { model->GetExtent(out); }
    void Draw(ql::DrawSurface*, const ql::Rect* destination, ql::IModel*, const ql::Rect* source,
              int opacity) override
    {
        calls.push_back({who, *destination, *source, opacity});
    }
    std::string who;
};

class ProbeLayer : public test_support::NullLayer {
public:
    // Attaches the layer to its own model and view members before setting their size and name, so
    // drawing this layer records into this probe.
    ProbeLayer(const std::string& who, ql::Point at, ql::Extent size, int opacity = 255)
    {
        SetModel(&model);
        SetView(&view);
        SetPosition(&at);
        SetOpacity(opacity);
        model.size = size;
        view.who = who;
    }
    ProbeModel model{{0, 0}};
    ProbeView view{""};
};

bool operator==(const DrawCall& a, const DrawCall& b)
{
    return a.who == b.who && a.destination == b.destination && a.source == b.source && a.opacity == b.opacity;
}

std::ostream& operator<<(std::ostream& out, const DrawCall& call)
{
    auto rect = [&](const ql::Rect& r) {
        out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    };
    out << call.who << " ";
    rect(call.destination);
    out << " from ";
    rect(call.source);
    return out << " at " << call.opacity;
}

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        // Finds the group kind by its product class name among the loaded plug-ins. Every test
        // needs it, so a miss stops the test here.
        groups = manager->FindLayerManagerByProductClassName("BasicGroupLayer");
        ASSERT_NE(groups, nullptr);
    }
    void TearDown() override
    {
        // Hands each group made through NewGroup back to the manager, in creation order.
        for (ql::ILayer* group : made)
            manager->DestroyLayer(group);
    }
    ql::ILayer* NewGroup(const std::string& who = "group", ql::Point at = {0, 0}, bool visible = true)
    {
        ql::ILayer* group = manager->CreateLayer(groups);
        made.push_back(group);
        group->SetPosition(&at);
        group->SetVisible(visible);
        group->SetName(who.c_str());
        return group;
    }
    void DrawChildren(ql::ILayer* group, ql::Rect destination, ql::Rect source, int opacity = 255,
                      ql::DrawSurface* surface = nullptr)
    {
        // Passes the group's own child list, so only children added to this group are drawn. The
        // surface may be null when only the recorded calls matter.
        group->GetView()->DrawChildren(surface, &destination, group->GetChildren(), &source, opacity);
    }
    ql::Extent ChildrenExtent(ql::ILayer* group)
    {
        // Starts at -1, so an extent that is never written fails any of the expectations.
        ql::Extent extent{-1, -1};
        group->GetView()->GetChildrenExtent(group->GetChildren(), &extent);
        return extent;
    }

    qlpim::PlugIns manager{PLUGIN_DIR, nullptr};
    ql::ILayerManager* groups = nullptr;
    std::vector<ql::ILayer*> made;
};

TEST_F(GroupTest, ChildrenAreScaledAndPlacedByTheirPositions)
{
    struct Case {
        const char* name;
        ql::Rect destination;
        ql::Rect source;
        ql::Point at;
        ql::Extent size;
        ql::Rect expected;
    } cases[] = {
        {"twice", {7, 9, 207, 209}, {0, 0, 100, 100}, {10, 5}, {30, 20}, {27, 19, 87, 59}},
        {"a third", {0, 0, 100, 300}, {0, 0, 300, 300}, {10, 0}, {10, 10}, {3, 0, 7, 10}},
        {"a third, left of the origin", {0, 0, 100, 300}, {0, 0, 300, 300}, {-10, 0}, {10, 10}, {-4, 0, 0, 10}},
        {"source position ignored", {0, 0, 50, 50}, {40, 40, 90, 90}, {1, 2}, {3, 4}, {1, 2, 4, 6}},
    };
    // "twice": a destination 200 wide over a source 100 wide scales by 2, so a child at 10,5 of 30
    // x 20 lands at 7+20, 9+10 to 27+60, 19+40. "a third": the left edge 10/3 goes down to 3 and
    // -10/3 down to -4, while the right edge 20/3 goes up to 7. The source passed on is always the
    // child's whole extent.
    for (const auto& c : cases) {
        calls.clear();
        ql::ILayer* group = NewGroup();
        ProbeLayer child("child", c.at, c.size);
        group->GetChildren()->Add(&child);
        DrawChildren(group, c.destination, c.source);
        // Empties the list before child leaves the loop body, so the group lists nothing that has
        // ended.
        group->GetChildren()->Clear();
        EXPECT_EQ(calls, (std::vector<DrawCall>{{"child", c.expected, {0, 0, c.size.width, c.size.height}, 255}}))
            << c.name;
    }
}

TEST_F(GroupTest, OpacitiesMultiply)
{
    const struct {
        int child;
        int call;
        int expected;
    } cases[] = {{128, 128, 64}, {255, 255, 255}, {100, 200, 78}, {0, 255, 0}};
    // The child's opacity times the call's opacity, over 255: 100 x 200 / 255 is about 78, and 128
    // x 128 gives 64.
    for (const auto& c : cases) {
        calls.clear();
        ql::ILayer* group = NewGroup();
        ProbeLayer child("child", {0, 0}, {1, 1}, c.child);
        group->GetChildren()->Add(&child);
        DrawChildren(group, {0, 0, 1, 1}, {0, 0, 1, 1}, c.call);
        group->GetChildren()->Clear();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].opacity, c.expected) << c.child << " x " << c.call;
    }
}

TEST_F(GroupTest, EmptySourceDrawsNothing)
{
    ql::ILayer* group = NewGroup();
    ProbeLayer child("child", {0, 0}, {5, 5});
    group->GetChildren()->Add(&child);
    // Zero width and then zero height; neither reaches the child's view.
    DrawChildren(group, {0, 0, 10, 10}, {3, 3, 3, 10});
    DrawChildren(group, {0, 0, 10, 10}, {0, 4, 10, 4});
    group->GetChildren()->Clear();
    EXPECT_TRUE(calls.empty());
}

TEST_F(GroupTest, NestedGroupsDrawTheirChildrenThenTheirFrameAndInvisibleOnesNothing)
{
    ql::TDrawSurfaceBuffer canvas;
    ASSERT_TRUE(canvas.Allocate(8, 8));
    ql::ILayer* top = NewGroup("top");
    ql::ILayer* inner = NewGroup("inner", {2, 1});
    ql::ILayer* hidden = NewGroup("hidden", {0, 0}, false);
    ProbeLayer first("first", {0, 0}, {2, 2});
    ProbeLayer second("second", {1, 1}, {3, 3});
    ProbeLayer unseen("unseen", {0, 0}, {4, 4});
    inner->GetChildren()->Add(&first);
    inner->GetChildren()->Add(&second);
    hidden->GetChildren()->Add(&unseen);
    top->GetChildren()->Add(inner);
    top->GetChildren()->Add(hidden);

    // inner sits at 2,1, so first (0,0, 2 x 2) lands at 2,1 to 4,3 and second (1,1, 3 x 3) lands
    // at 3,2 to 6,5. hidden is invisible, so unseen is never drawn.
    DrawChildren(top, {0, 0, 8, 8}, {0, 0, 8, 8}, 255, canvas.Get());
    EXPECT_EQ(calls, (std::vector<DrawCall>{{"first", {2, 1, 4, 3}, {0, 0, 2, 2}, 255},
                                            {"second", {3, 2, 6, 5}, {0, 0, 3, 3}, 255}}));
    // The inner group's frame covers (2, 1) .. (5, 4): its children's extent is 4 x 4.
    EXPECT_EQ(canvas.Get()->rows[1][2 * 3], 127) << "frame drawn";
    EXPECT_EQ(canvas.Get()->rows[0][0], 0) << "the top group's own frame is its caller's to draw";

    // inner at 2,1 with its children's 4 x 4 extent gives 6 x 5.
    EXPECT_EQ(ChildrenExtent(top), (ql::Extent{6, 5})) << "an invisible child still counts";
    // Each list is emptied before the probes end and before TearDown destroys the groups.
    top->GetChildren()->Clear();
    inner->GetChildren()->Clear();
    hidden->GetChildren()->Clear();
}

// Positions come from documents; extreme ones are held to the 32-bit range
// instead of overflowing (the sanitizer build stops on any overflow).
TEST_F(GroupTest, ExtremePositionsAreHeldToTheIntegerRange)
{
    ql::ILayer* top = NewGroup("top");
    // far's position plus its child's 100,-50 offset and a size of INT32_MAX would pass the 32-bit
    // range.
    ql::ILayer* far = NewGroup("far", {INT32_MAX - 16, INT32_MIN + 16});
    ProbeLayer child("child", {100, -50}, {INT32_MAX, INT32_MAX}, INT32_MAX);
    far->GetChildren()->Add(&child);
    top->GetChildren()->Add(far);

    EXPECT_EQ(ChildrenExtent(far), (ql::Extent{INT32_MAX, INT32_MAX}));
    EXPECT_EQ(ChildrenExtent(top), (ql::Extent{INT32_MAX, INT32_MAX}));
    ql::TDrawSurfaceBuffer canvas;
    ASSERT_TRUE(canvas.Allocate(4, 4));
    // A destination spanning the whole integer range, opacity INT32_MAX, and a source at the right
    // end of the range must each still lead to one draw of the child.
    DrawChildren(top, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 1, 1}, INT32_MAX, canvas.Get());
    DrawChildren(top, {0, 0, 4, 4}, {INT32_MAX - 1, 0, INT32_MAX, 1}, 255, canvas.Get());
    ASSERT_EQ(calls.size(), 2u);
    top->GetChildren()->Clear();
    far->GetChildren()->Clear();
}

TEST_F(GroupTest, ChildrenExtentAlwaysReachesTheOrigin)
{
    const struct {
        ql::Point at;
        ql::Extent size;
        ql::Extent expected;
    } cases[] = {{{5, 5}, {10, 10}, {15, 15}}, {{-10, -10}, {20, 20}, {20, 20}}, {{-10, 3}, {4, 4}, {10, 7}}};
    // A group with no children has extent 0 x 0. Otherwise the extent runs from the lesser of 0
    // and the children's near edge to the greater of 0 and their far edge. A child at -10,3 of 4 x
    // 4 gives x -10 to 0, 10 wide, and y 0 to 7.
    EXPECT_EQ(ChildrenExtent(NewGroup()), (ql::Extent{0, 0}));
    for (const auto& c : cases) {
        ql::ILayer* group = NewGroup();
        ProbeLayer child("child", c.at, c.size);
        group->GetChildren()->Add(&child);
        EXPECT_EQ(ChildrenExtent(group), c.expected) << c.at.x << "," << c.at.y;
        group->GetChildren()->Clear();
    }
}

// Every pixel starts as (blue 0, green 200, red 100), which the frame's blend
// turns into (127, 100, 50).
void PaintSurface(ql::DrawSurface* surface)
{
    for (int y = 0; y < surface->height; ++y)
        for (int x = 0; x < surface->width; ++x) {
            surface->rows[y][x * 3] = 0;
            surface->rows[y][x * 3 + 1] = 200;
            surface->rows[y][x * 3 + 2] = 100;
        }
}

// One text a row: 'o' a pixel blended once, '.' one untouched, '?' anything else.
std::vector<std::string> BlendedPixels(const ql::DrawSurface& surface)
{
    std::vector<std::string> seen;
    for (int y = 0; y < surface.height; ++y) {
        std::string row;
        for (int x = 0; x < surface.width; ++x) {
            const uint8_t* pixel = surface.rows[y] + x * 3;
            // Only these exact values count, so a pixel blended twice or at another weight shows
            // as '?'.
            const bool blended = pixel[0] == 127 && pixel[1] == 100 && pixel[2] == 50;
            const bool untouched = pixel[0] == 0 && pixel[1] == 200 && pixel[2] == 100;
            row += blended ? 'o' : untouched ? '.' : '?';
        }
        seen.push_back(row);
    }
    return seen;
}

// Frames on a 4 x 4 surface: the border is blended once, the runs that lie
// off the surface are skipped, whatever edges the frame has in the 32-bit range.
struct FrameCase {
    const char* name;
    ql::Rect frame;
    std::vector<std::string> expected;
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class GroupFrameTest : public GroupTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(GroupFrameTest, BlendsTheBorderOnceWhereItLiesOnTheSurface)
{
    ql::TDrawSurfaceBuffer canvas;
    ASSERT_TRUE(canvas.Allocate(4, 4));
    PaintSurface(canvas.Get());
    // Calls the group view's own Draw with no model and no source; only its frame is expected on
    // the canvas.
    NewGroup()->GetView()->Draw(canvas.Get(), &GetParam().frame, nullptr, nullptr, 255);
    EXPECT_EQ(BlendedPixels(*canvas.Get()), GetParam().expected);
}

constexpr int kMin = INT32_MIN;
constexpr int kMax = INT32_MAX;
const std::vector<std::string> kNothing{"....", "....", "....", "...."};

// fourByThree covers columns 0 to 3 and rows 1 to 3: rows 1 and 3 are full and row 2 has only its
// end columns. clipped covers columns -1 to 2 and rows 2 to 5, so row 2 keeps columns 0 to 2, row
// 3 keeps only column 2, and rows 4 and 5 fall off. A 1 x 1 frame blends nothing, and reversed
// draws like fourByThree.
INSTANTIATE_TEST_SUITE_P(
    Frames, GroupFrameTest,
    ::testing::Values(
        FrameCase{"oneByOne", {1, 1, 2, 2}, kNothing},
        FrameCase{"twoByTwo", {1, 1, 3, 3}, {"....", ".oo.", ".oo.", "...."}},
        FrameCase{"fourByThree", {0, 1, 4, 4}, {"....", "oooo", "o..o", "oooo"}},
        FrameCase{"reversed", {4, 4, 0, 1}, {"....", "oooo", "o..o", "oooo"}},
        FrameCase{"clipped", {-1, 2, 3, 6}, {"....", "....", "ooo.", "..o."}},
        FrameCase{"empty", {2, 2, 2, 4}, kNothing},
        FrameCase{"wholeSurface", {0, 0, 4, 4}, {"oooo", "o..o", "o..o", "oooo"}},
        FrameCase{"farEdgesPastTheSurface", {0, 0, 5, 5}, {"oooo", "o...", "o...", "o..."}},
        FrameCase{"nearEdgesOnTheLastPixel", {3, 3, 5, 5}, {"....", "....", "....", "...o"}},
        FrameCase{"rightOfTheSurface", {4, 0, 6, 4}, kNothing},
        FrameCase{"belowTheSurface", {0, 4, 4, 6}, kNothing},
        FrameCase{"farCornerOnTheFirstPixel", {-1, -1, 1, 1}, {"o...", "....", "....", "...."}},
        FrameCase{"endingAtZero", {-3, -3, 0, 0}, kNothing},
        FrameCase{"endingAtMinusOne", {-3, -3, -1, -1}, kNothing},
        FrameCase{"columnAtTheSmallestInteger", {kMin, 0, kMin + 1, 4}, kNothing},
        FrameCase{"rowAtTheSmallestInteger", {0, kMin, 4, kMin + 1}, kNothing},
        FrameCase{"pixelAtTheSmallestIntegerReversed", {kMin + 1, kMin + 1, kMin, kMin}, kNothing},
        FrameCase{"fromTheSmallestInteger", {kMin, kMin, 2, 3}, {".o..", ".o..", "oo..", "...."}},
        FrameCase{"fromOneAboveTheSmallestInteger", {-1, kMin + 1, 2, 2}, {".o..", "oo..", "....", "...."}},
        FrameCase{"toTheLargestInteger", {1, 1, kMax, kMax}, {"....", ".ooo", ".o..", ".o.."}},
        FrameCase{"fromTheLargestIntegerReversed", {kMax, kMax, 2, 1}, {"....", "..oo", "..o.", "..o."}},
        FrameCase{"pixelBelowTheLargestInteger", {kMax - 1, kMax - 1, kMax, kMax}, kNothing},
        FrameCase{"wholeIntegerRange", {kMin, kMin, kMax, kMax}, kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

// A group inside a group placed at the edge of the 32-bit range: its child is
// drawn where the positions put it, its frame lies off the surface and blends
// nothing, and a sibling group near the origin still gets its frame.
struct FarGroupCase {
    const char* name;
    ql::Point at;
    ql::Extent childSize;
    ql::Rect childDestination;
};

void PrintTo(const FarGroupCase& c, std::ostream* out) { *out << c.name; }

class GroupFarNestedTest : public GroupTest, public ::testing::WithParamInterface<FarGroupCase> {};

TEST_P(GroupFarNestedTest, DrawsTheChildThereAndNoFrameOnTheSurface)
{
    const FarGroupCase& c = GetParam();
    ql::ILayer* top = NewGroup("top");
    ql::ILayer* far = NewGroup("far", c.at);
    ql::ILayer* near = NewGroup("near", {1, 1});
    ProbeLayer edge("edge", {0, 0}, c.childSize);
    ProbeLayer inside("inside", {0, 0}, {2, 2});
    far->GetChildren()->Add(&edge);
    near->GetChildren()->Add(&inside);
    top->GetChildren()->Add(far);
    top->GetChildren()->Add(near);
    ql::TDrawSurfaceBuffer canvas;
    ASSERT_TRUE(canvas.Allocate(4, 4));
    PaintSurface(canvas.Get());

    DrawChildren(top, {0, 0, 4, 4}, {0, 0, 4, 4}, 255, canvas.Get());
    top->GetChildren()->Clear();
    far->GetChildren()->Clear();
    near->GetChildren()->Clear();

    const ql::Rect childSource{0, 0, c.childSize.width, c.childSize.height};
    EXPECT_EQ(calls, (std::vector<DrawCall>{{"edge", c.childDestination, childSource, 255},
                                            {"inside", {1, 1, 3, 3}, {0, 0, 2, 2}, 255}}));
    // near at 1,1 with its 2 x 2 child frames pixels 1,1 to 2,2. far's frame lies off the surface
    // and blends nothing.
    EXPECT_EQ(BlendedPixels(*canvas.Get()), (std::vector<std::string>{"....", ".oo.", ".oo.", "...."}));
}

// pastTheLargestInteger puts far at INT32_MAX on both axes, so its child's right and bottom are
// held at INT32_MAX and the destination has no area.
INSTANTIATE_TEST_SUITE_P(
    Edges, GroupFarNestedTest,
    ::testing::Values(FarGroupCase{"leftAtTheSmallestInteger", {kMin, 0}, {1, 3}, {kMin, 0, kMin + 1, 3}},
                      FarGroupCase{"topAtTheSmallestInteger", {0, kMin}, {3, 1}, {0, kMin, 3, kMin + 1}},
                      FarGroupCase{"rightAtTheLargestInteger", {kMax - 1, 0}, {1, 3}, {kMax - 1, 0, kMax, 3}},
                      FarGroupCase{"bottomAtTheLargestInteger", {0, kMax - 1}, {3, 1}, {0, kMax - 1, 3, kMax}},
                      FarGroupCase{"pastTheLargestInteger", {kMax, kMax}, {2, 2}, {kMax, kMax, kMax, kMax}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupTest, GroupPartsSaveNothingOfTheirOwn)
{
    ql::ILayer* group = NewGroup();
    int version = 0;
    // Writing with a null stream still succeeds and reports version 100, for the model and again
    // for the mask.
    EXPECT_TRUE(group->GetModel()->Write(nullptr, &version));
    EXPECT_EQ(version, 100);
    version = 0;
    EXPECT_TRUE(group->GetMask()->Write(nullptr, &version));
    EXPECT_EQ(version, 100);
    EXPECT_TRUE(group->HasChildren());
    EXPECT_TRUE(group->FollowsPageSize());
    // The group kind's manager reports a group layer as not editable.
    EXPECT_FALSE(groups->IsEditable(group));
}

}  // namespace
