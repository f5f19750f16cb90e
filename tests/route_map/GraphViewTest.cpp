/*
 * Checks the mapping from layer to surface coordinates and the drawing done by the two graph
 * views, GraphView and WYNRouteMapView. Table cases for SurfaceMapping pin down its 16.16
 * fixed-point scale, its truncation toward zero and how it holds far positions at kFar. The views
 * are then checked for kind, extents and the uniting of update rectangles. Drawing tests paint on
 * a SurfaceCanvas and read the pixels back, covering opacity, selection frames tinted by a
 * colour's top byte, clipping to the destination, scaling, and a mask resolved against the model
 * before frames are drawn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GraphMask.h"
#include "GraphView.h"
#include "RouteMapTestSupport.h"
#include "RouteMapView.h"
#include "SurfaceCanvas.h"
#include "SurfaceMapping.h"
#include "support/NullParts.h"

namespace route_map_test {
namespace {

using route_map::GraphMask;
using route_map::GraphView;
using route_map::SurfaceMapping;
using route_map::SurfacePoint;
using route_map::WYNRouteMapView;

// ---- The mapping from layer to surface ----

struct MappingCase {
    const char* name;
    // Each axis scales by the destination's size over the source's, in 16.16 fixed point: a 200 by
    // 300 destination over a 100 by 100 source maps (7, 9) to (14, 27).
    ql::Rect destination;
    ql::Rect source;
    ql::Point layer;
    SurfacePoint expected;
    int64_t halfOf10;  // a length of 10 scaled horizontally
};

// gtest prints a parameter through a matching PrintTo, so a failure shows the case's name rather
// than its bytes.
void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class LayerToSurface : public ::testing::TestWithParam<MappingCase> {};

TEST_P(LayerToSurface, ScalesBy16Dot16AndTruncates)
{
    const MappingCase& c = GetParam();
    // Between gives no mapping for a source without width or height, which is checked separately
    // below; the assertion stops a case before a missing mapping is used.
    const std::optional<SurfaceMapping> mapping = SurfaceMapping::Between(c.destination, c.source);
    ASSERT_TRUE(mapping.has_value());
    const SurfacePoint mapped = mapping->Map(c.layer.x, c.layer.y);
    EXPECT_EQ(mapped.x, c.expected.x);
    EXPECT_EQ(mapped.y, c.expected.y);
    // ScaleX scales a length alone, with no corner added, and unlike Map it is not held at kFar,
    // as the last case shows.
    EXPECT_EQ(mapping->ScaleX(10), c.halfOf10);
}

constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int64_t kFar = SurfaceMapping::kFar;

// A mapped position is the destination's corner plus the layer position times the truncated scale.
// In AThird the scale is 21845, so 300 maps to (300 * 21845) >> 16, which is 99, and ScaleX(10)
// gives 3. A reversed destination has a negative scale, -65536, so 7 maps to 100 - 7. A one-pixel
// destination over the whole range scales by 0. The reverse scales by 4294967295 * 65536, so
// ScaleX(10) is 10 * 4294967295 while both positions are held at kFar.
INSTANTIATE_TEST_SUITE_P(
    Table, LayerToSurface,
    ::testing::Values(
        MappingCase{"PixelForPixel", {0, 0, 100, 100}, {0, 0, 100, 100}, {7, 9}, {7, 9}, 10},
        MappingCase{"Twice", {0, 0, 200, 300}, {0, 0, 100, 100}, {7, 9}, {14, 27}, 20},
        // 100 * 65536 / 300 is 21845.33: the scale truncates, and so does
        // each position, toward zero on both sides.
        MappingCase{"AThird", {0, 0, 100, 100}, {0, 0, 300, 300}, {300, 7}, {99, 2}, 3},
        MappingCase{"AThirdOfANegativePosition", {0, 0, 100, 100}, {0, 0, 300, 300}, {-7, -300}, {-2, -99}, 3},
        // The destination's corner is added, the source's is not taken off.
        MappingCase{"ShiftedByTheDestination", {10, 20, 110, 120}, {50, 50, 150, 150}, {7, 9}, {17, 29}, 10},
        MappingCase{"ReversedDestinationMirrors", {100, 0, 0, 100}, {0, 0, 100, 100}, {7, 9}, {93, 9}, -10},
        MappingCase{"TheWholeRangeOverOnePixel", {0, 0, 1, 1}, {kLeast, kLeast, kMost, kMost}, {kMost, kLeast}, {0, 0},
                    0},
        MappingCase{"OnePixelOverTheWholeRangeIsHeldFar",
                    {kLeast, kLeast, kMost, kMost},
                    {0, 0, 1, 1},
                    {kMost, kLeast},
                    {kFar, -kFar},
                    (int64_t{1} << 32) * 10 - 10}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

// A source whose left equals its right, or whose top equals its bottom, gives no mapping at all.
TEST(LayerToSurface, NothingFromASourceWithoutWidthOrHeight)
{
    EXPECT_FALSE(SurfaceMapping::Between(ql::Rect{0, 0, 10, 10}, ql::Rect{5, 0, 5, 10}).has_value());
    EXPECT_FALSE(SurfaceMapping::Between(ql::Rect{0, 0, 10, 10}, ql::Rect{0, 5, 10, 5}).has_value());
}

// ---- The views' own operations ----

TEST(GraphViews, AreOfTheirKind)
{
    GraphView graph;
    WYNRouteMapView routeMap;
    test_support::NullView<> other;
    // IsSameKind is not symmetric: a GraphView accepts a WYNRouteMapView as well as itself, a
    // WYNRouteMapView accepts only its own kind, and neither accepts an unrelated view.
    EXPECT_TRUE(graph.IsSameKind(&routeMap));
    EXPECT_TRUE(graph.IsSameKind(&graph));
    EXPECT_FALSE(routeMap.IsSameKind(&graph));
    EXPECT_TRUE(routeMap.IsSameKind(&routeMap));
    EXPECT_FALSE(graph.IsSameKind(&other));
    ql::Owned<ql::IView> newGraph(graph.NewInstance());
    ql::Owned<ql::IView> newRouteMap(routeMap.NewInstance());
    // typeid of the dereferenced pointer gives the dynamic type, so each NewInstance must build
    // its own class and not a base.
    EXPECT_EQ(typeid(*newGraph), typeid(GraphView));
    EXPECT_EQ(typeid(*newRouteMap), typeid(WYNRouteMapView));
    ql::Owned<ql::IViewProperty> property(routeMap.CreateProperty());
    // The cast is null unless the route map view's property is a GraphViewProperty.
    EXPECT_NE(dynamic_cast<route_map::GraphViewProperty*>(property.get()), nullptr);
}

TEST(GraphViews, DrawTheModelsExtentAndLeaveTheDrawRectangle)
{
    WYNRouteMapModel model;
    const ql::Extent size{640, 480};
    model.SetExtent(&size);
    WYNRouteMapView view;
    ql::Extent extent{0, 0};
    // GetDrawExtent reports the extent set on the model, here 640 by 480.
    view.GetDrawExtent(&model, &extent);
    EXPECT_EQ(extent, size);
    // The area is reversed, with right before left, and AdjustDrawRect still leaves it as given.
    ql::Rect area{3, 4, 1, 2};
    view.AdjustDrawRect(&area);
    EXPECT_EQ(area, (ql::Rect{3, 4, 1, 2}));
    ql::Extent children{7, 8};
    // With a null model, GetChildrenExtent leaves the extent it is handed untouched.
    view.GetChildrenExtent(nullptr, &children);
    EXPECT_EQ(children, (ql::Extent{7, 8}));
}

TEST(GraphViews, UpdateRectangleTakesTheFirstAsGivenThenUnites)
{
    WYNRouteMapView view;
    ql::Rect out{1, 1, 1, 1};
    EXPECT_EQ(*view.GetUpdateRect(&out), ql::kEmptyRect);
    const ql::Rect reversed{10, 10, 5, 5};
    view.AddUpdateRect(&reversed);
    // The first rectangle is stored as given, even when it is reversed.
    EXPECT_EQ(*view.GetUpdateRect(&out), reversed);
    const ql::Rect more{20, 0, 30, 7};
    view.AddUpdateRect(&more);
    // Later rectangles are united by their extreme edges, whichever way round they are. The left
    // edge is the least of 10, 5 and 20, so 5, and the bottom is the most of 10, 5 and 7, so 10.
    EXPECT_EQ(*view.GetUpdateRect(&out), (ql::Rect{5, 0, 30, 10}));
    view.AddUpdateRect(&ql::kEmptyRect);
    // kEmptyRect is not skipped: uniting it moves the left edge from 5 to 0.
    EXPECT_EQ(*view.GetUpdateRect(&out), (ql::Rect{0, 0, 30, 10}));
    view.ClearUpdateRect();
    EXPECT_EQ(*view.GetUpdateRect(&out), ql::kEmptyRect);
}

TEST(GraphViews, DrawNothingFromASourceWithoutWidthOrHeight)
{
    WYNRouteMapModel model;
    Paint(model.nodePicture, {"NN", "NN"});
    Paint(model.linkPicture, {"LL"});
    AddStationAt(model, 2, 2);
    AddStationAt(model, 8, 2);
    Link(model, 1, 2);
    GraphMask mask;
    // Every station is selected, so DrawSelection and FillSelection would have frames to draw.
    mask.SelectAll(&model, true);
    GraphView graph;
    WYNRouteMapView routeMap;
    const ql::Rect destination{0, 0, 10, 5};
    // The first source has no width and the second has no height, the two cases where
    // SurfaceMapping::Between gives no mapping.
    for (const ql::Rect source : {ql::Rect{0, 0, 0, 5}, ql::Rect{0, 3, 10, 3}}) {
        SurfaceCanvas canvas(10, 5);
        const Rows before = canvas.Letters();
        // Both views make all three drawing calls on the same canvas, at full opacity and with a
        // full-strength colour.
        for (ql::IView* view : {static_cast<ql::IView*>(&graph), static_cast<ql::IView*>(&routeMap)}) {
            view->Draw(canvas.Get(), &destination, &model, &source, 255);
            view->DrawSelection(canvas.Get(), &destination, &model, &mask, &source, 0xFFFFFFFF);
            view->FillSelection(canvas.Get(), &destination, &model, &mask, &source, 0xFFFFFFFF);
        }
        EXPECT_EQ(canvas.Letters(), before);
    }
}

// ---- The plain graph view ----

struct PlainCase {
    const char* name;
    int opacity;
    ql::Rect destination;
    // Each entry is a point to check and the colour it must hold, in blue, green, red order.
    std::vector<std::pair<ql::Point, Colour3>> pixels;
};

void PrintTo(const PlainCase& c, std::ostream* out) { *out << c.name; }

class PlainGraphDrawing : public ::testing::TestWithParam<PlainCase> {};

// Nodes 4 x 4 at (2, 2) and (12, 2), a link from the first to the second:
// its line on row 2 from x = 2, its mark the disc of 3 x 3 pixels around
// (10, 2), the first point of the line in the second node's square, then
// the squares from 2 before each centre to 2 after. Each pixel drawn moves
// towards its colour by the opacity, p + (((c - p) * opacity) >> 8), over
// the background blue 5, green 6, red 7.
TEST_P(PlainGraphDrawing, TintsLinesMarksAndSquaresByTheOpacity)
{
    const PlainCase& c = GetParam();
    GraphModel model;
    SetNodeSize(model, 4, 4);
    AddNodeAt(model, 2, 2);
    AddNodeAt(model, 12, 2);
    Link(model, 1, 2);
    SurfaceCanvas canvas(16, 5);
    GraphView view;
    // Destination and source are the same rectangle, so the mapping is pixel for pixel.
    view.Draw(canvas.Get(), &c.destination, &model, &c.destination, c.opacity);
    for (const auto& [at, colour] : c.pixels)
        EXPECT_EQ(canvas.ColourAt(at.x, at.y), colour) << "at " << at.x << ", " << at.y;
    EXPECT_TRUE(canvas.FrameUntouched());
}

const Colour3 kBackground{5, 6, 7};

// The line is blue 255, green 255, red 0; the mark is blue 0, green 255, red 255; the squares are
// white. At opacity 255, blue goes from 5 to 5 + ((250 * 255) >> 8), which is 254, and red goes
// from 7 to 7 + ((-7 * 255) >> 8), which is 0. At 128, the line's red is 7 + ((-896) >> 8), which
// is 3 because the shift rounds down, and the mark's blue is 5 - 3, which is 2.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainGraphDrawing,
    ::testing::Values(
        PlainCase{"Opaque",
                  255,
                  {0, 0, 16, 5},
                  {{{6, 2}, {254, 254, 0}},
                   {{9, 1}, {0, 254, 254}},
                   {{9, 2}, {0, 254, 254}},
                   {{2, 2}, {254, 254, 254}},
                   {{14, 4}, {254, 254, 254}},
                   {{6, 1}, kBackground},
                   {{15, 2}, kBackground}}},
        PlainCase{"HalfOpaque",
                  128,
                  {0, 0, 16, 5},
                  {{{6, 2}, {130, 130, 3}}, {{9, 1}, {2, 130, 131}}, {{0, 0}, {130, 130, 131}}, {{6, 1}, kBackground}}},
        PlainCase{"Invisible", 0, {0, 0, 16, 5}, {{{6, 2}, kBackground}, {{9, 1}, kBackground}, {{2, 2}, kBackground}}},
        // Squares keep to the destination; lines and marks only to the
        // surface.
        PlainCase{"SquaresClippedToTheDestination",
                  255,
                  {0, 0, 8, 5},
                  {{{4, 0}, {254, 254, 254}},
                   {{8, 2}, {254, 254, 0}},
                   {{9, 1}, {0, 254, 254}},
                   {{10, 0}, kBackground},
                   {{7, 0}, kBackground}}}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

// ---- Selection frames ----

// The letters of the selection tests: '.' black, 'x' the frame colour of
// the geometry cases, '?' anything else.
Rows FrameLetters(SurfaceCanvas& canvas)
{
    // Letters only supplies rows of the canvas's size; every letter is then replaced according to
    // the pixel's colour.
    Rows rows = canvas.Letters();
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
            const Colour3 colour = canvas.ColourAt(x, y);
            // {0, 0, 127} is what 0x80FF0000 gives over black, the colour used by the geometry
            // cases.
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = colour == Colour3{0, 0, 0}     ? '.'
                                                                    : colour == Colour3{0, 0, 127} ? 'x'
                                                                                                    : '?';
        }
    return rows;
}

struct FrameColourCase {
    const char* name;
    // The top byte is the strength and the other three are red, green and blue; surface and frame
    // are Colour3 values with blue first.
    uint32_t colour;
    Colour3 surface;
    Colour3 frame;
};

void PrintTo(const FrameColourCase& c, std::ostream* out) { *out << c.name; }

class SelectionFrameColour : public ::testing::TestWithParam<FrameColourCase> {};

// A node of size 4 at (5, 5): its frame is the outline from 4 pixels before
// to 4 after, each of its 32 pixels tinted once.
TEST_P(SelectionFrameColour, TintsTheOutlineByTheColoursTopByte)
{
    const FrameColourCase& c = GetParam();
    GraphModel model;
    SetNodeSize(model, 4, 4);
    AddNodeAt(model, 5, 5);
    GraphMask mask;
    mask.SelectAll(&model, true);
    SurfaceCanvas canvas(11, 11, c.surface);
    GraphView view;
    const ql::Rect whole = canvas.Whole();
    // Destination and source are both the whole canvas, pixel for pixel.
    view.DrawSelection(canvas.Get(), &whole, &model, &mask, &whole, c.colour);
    int framed = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            // The frame is the ring where either coordinate is 1 or 9, 4 from the centre at 5,
            // limited to the square from 1 to 9.
            const bool onFrame = (x == 1 || x == 9 || y == 1 || y == 9) && x >= 1 && x <= 9 && y >= 1 && y <= 9;
            EXPECT_EQ(canvas.ColourAt(x, y), onFrame ? c.frame : c.surface) << "at " << x << ", " << y;
            framed += onFrame;
        }
    EXPECT_EQ(framed, 32);
}

// Each channel p moves to p + (((c - p) * strength) >> 8). Half-strength red over black gives (255
// * 128) >> 8 in red, which is 127. Quarter-strength blue over white keeps blue at 255 and takes
// green and red to 255 + ((-255 * 64) >> 8), which is 191. A zero top byte changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionFrameColour,
    ::testing::Values(FrameColourCase{"TopByteZeroLeavesTheSurface", 0x00FF0000, {0, 0, 0}, {0, 0, 0}},
                      FrameColourCase{"HalfStrengthRedOnBlack", 0x80FF0000, {0, 0, 0}, {0, 0, 127}},
                      FrameColourCase{"FullStrengthGreenOverAColour", 0xFF00FF00, {10, 20, 30}, {0, 254, 0}},
                      FrameColourCase{"QuarterStrengthBlueOnWhite", 0x400000FF, {255, 255, 255}, {255, 191, 191}}),
    [](const ::testing::TestParamInfo<FrameColourCase>& info) { return std::string(info.param.name); });

struct FrameCase {
    const char* name;
    int32_t nodeSize;
    ql::Point node;
    ql::Rect destination;
    ql::Rect source;
    // The expected rows also set the canvas's width and height.
    Rows expected;
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class SelectionFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SelectionFrame, OutlinesWhatIsLeftOfTheFrame)
{
    const FrameCase& c = GetParam();
    GraphModel model;
    SetNodeSize(model, c.nodeSize, c.nodeSize);
    AddNodeAt(model, c.node.x, c.node.y);
    GraphMask mask;
    mask.SelectAll(&model, true);
    SurfaceCanvas canvas(static_cast<int>(c.expected.at(0).size()), static_cast<int>(c.expected.size()),
                         Colour3{0, 0, 0});
    WYNRouteMapView view;
    // The colour is 0x80FF0000, so every frame pixel over the black canvas reads 'x'.
    view.FillSelection(canvas.Get(), &c.destination, &model, &mask, &c.source, 0x80FF0000);
    EXPECT_EQ(FrameLetters(canvas), c.expected);
    EXPECT_TRUE(canvas.FrameUntouched());
}

// The frame reaches half the node plus 2 from the centre, so 3 for size 2. The destination clips
// the frame first, and the outline is drawn round what is left: node (3, 3) frames 0 to 6, and the
// 6-wide destination moves its right edge to 5. The surface only cuts pixels off: node (8, 3)
// frames 5 to 11, and on an 8-wide surface the edge at 11 simply vanishes. Scaled by 3 and 2 about
// (12, 6), the frame runs from 3 to 21 across and from 0 to 12 down.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionFrame,
    ::testing::Values(
        FrameCase{"ClippedToTheDestination",
                  2,
                  {3, 3},
                  {0, 0, 6, 8},
                  {0, 0, 6, 8},
                  {"xxxxxx..", "x....x..", "x....x..", "x....x..", "x....x..", "x....x..", "xxxxxx.."}},
        FrameCase{"ClippedOnTheDestinationsEdges",
                  2,
                  {1, 1},
                  {0, 0, 8, 8},
                  {0, 0, 8, 8},
                  {"xxxxx...", "x...x...", "x...x...", "x...x...", "xxxxx...", "........"}},
        // The destination reaches beyond the surface: the frame's right
        // edge lies off it and is left out.
        FrameCase{"EdgesOffTheSurfaceLeftOut",
                  2,
                  {8, 3},
                  {0, 0, 20, 20},
                  {0, 0, 20, 20},
                  {".....xxx", ".....x..", ".....x..", ".....x..", ".....x..", ".....x..", ".....xxx"}},
        // Three across, twice down: half a node plus 2, scaled on each axis.
        FrameCase{"ScaledOnEachAxis",
                  2,
                  {4, 3},
                  {0, 0, 30, 20},
                  {0, 0, 10, 10},
                  {"...xxxxxxxxxxxxxxxxxxx..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...x.................x..",
                   "...xxxxxxxxxxxxxxxxxxx..",
                   "........................"}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Identifiers taken from another mask are resolved before the frames are
// drawn, and stations that left the model are dropped.
TEST(SelectionFrame, ResolvesTheMaskFirst)
{
    GraphModel model;
    SetNodeSize(model, 2, 2);
    AddNodeAt(model, 2, 2);
    // The pointer is kept so this node can be taken out after the mask has copied its identifier.
    GraphCell* gone = AddNodeAt(model, 7, 2);
    GraphMask source;
    source.SelectAll(&model, true);
    GraphMask mask;
    mask.CopyFrom(&source);
    model.RemoveNode(gone);
    SurfaceCanvas canvas(10, 5, Colour3{0, 0, 0});
    GraphView view;
    const ql::Rect whole = canvas.Whole();
    view.DrawSelection(canvas.Get(), &whole, &model, &mask, &whole, 0x80FF0000);
    // Only the remaining node's frame appears: -1 to 5, clipped to the 10 by 5 canvas and outlined
    // from 0 to 5 across and 0 to 4 down.
    EXPECT_EQ(FrameLetters(canvas), (Rows{"xxxxxx....", "x....x....", "x....x....", "x....x....", "xxxxxx...."}));
    // Drawing leaves the mask resolved, so the removed station is gone from its selection too.
    EXPECT_EQ(mask.GetSelection()->GetCount(), 1);
}

}  // namespace
}  // namespace route_map_test
