#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "GraphMask.h"
#include "RouteMapTestSupport.h"
#include "RouteMapView.h"
#include "SurfaceCanvas.h"

namespace route_map_test {
namespace {

using route_map::PreparedPictures;
using route_map::SurfacePoint;
using route_map::SurfaceRect;
using route_map::WYNRouteMapView;

// The pictures of the link cases: a node picture of 6 x 6 pixels all
// transparent, so that links start and end a third of it, 2 pixels, from a
// station's centre and stations do not hide them; a link picture 2 wide
// whose first row is transparent every other column; a connection picture
// 3 x 3 transparent at its corner.
void PaintLinkPictures(WYNRouteMapModel& model)
{
    Paint(model.nodePicture, Rows(6, "######"));
    Paint(model.linkPicture, {"#L", "LL", "LL"});
    Paint(model.connectionPicture, {"#CC", "CCC", "CCC"});
}

// Draws the model through the view, pixel for pixel, over a canvas of the
// given size.
Rows Drawn(WYNRouteMapModel& model, int width, int height)
{
    SurfaceCanvas canvas(width, height);
    WYNRouteMapView view;
    const ql::Rect whole = canvas.Whole();
    view.Draw(canvas.Get(), &whole, &model, &whole, 255);
    EXPECT_TRUE(canvas.FrameUntouched());
    return canvas.Letters();
}

// Stations numbered 1, 2, ... in the order given, linked as listed.
struct LinkCase {
    const char* name;
    std::vector<ql::Point> stations;
    LinkIds links;
    Rows expected;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkDrawing : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkDrawing, LaysTheStripAlongTheLink)
{
    const LinkCase& c = GetParam();
    WYNRouteMapModel model;
    PaintLinkPictures(model);
    for (const ql::Point& at : c.stations)
        AddStationAt(model, at.x, at.y);
    for (const auto& [from, to] : c.links)
        Link(model, from, to);
    EXPECT_EQ(Drawn(model, static_cast<int>(c.expected.at(0).size()), static_cast<int>(c.expected.size())),
              c.expected);
}

// The strip is 1024 pixels wide: the link picture 512 times, its last 3
// columns the connection picture. A link of length l draws the strip's
// columns 1024 - (l - 2) to 1024 from its start, centred across it: the
// transparent columns of the link picture's first row fall on the strip's
// even columns.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkDrawing,
    ::testing::Values(
        LinkCase{"OneWayLinkEndsInItsConnection",
                 {{2, 2}, {14, 2}},
                 {{1, 2}},
                 {"..................",
                  "...L.L.L..CC......",
                  "..LLLLLLLCCC......",
                  "..LLLLLLLCCC......",
                  ".................."}},
        // Drawn once, from station 1: clear for 2 pixels, the connection
        // turned half a turn, the link, the connection.
        LinkCase{"TwoWayPairIsDrawnOnceFromItsFirstLink",
                 {{2, 2}, {14, 2}},
                 {{1, 2}, {2, 1}},
                 {"..................",
                  "....CC.L..CC......",
                  "....CCLLLCCC......",
                  "....CCLLLCCC......",
                  ".................."}},
        // The same pair listed the other way round is drawn from station 2,
        // turned half a turn.
        LinkCase{"TwoWayPairListedTheOtherWayIsDrawnFromItsFirstLink",
                 {{2, 2}, {14, 2}},
                 {{2, 1}, {1, 2}},
                 {"..................",
                  ".....CCCLLLCC.....",
                  ".....CCCLLLCC.....",
                  ".....CC..L.CC.....",
                  ".................."}},
        LinkCase{"DownwardLinkTurnsTheStripAQuarter",
                 {{2, 2}, {2, 14}},
                 {{1, 2}},
                 {".....", ".....", ".LL..", ".LLL.", ".LL..", ".LLL.", ".LL..", ".LLL.", ".LL..", ".CC..",
                  ".CCC.", ".CCC.", ".....", "....."}},
        LinkCase{"LinkNoLongerThanAThirdOfANodeDrawsNothing",
                 {{2, 2}, {4, 2}},
                 {{1, 2}, {2, 1}},
                 {"......", "......", "......", "......", "......"}},
        // Links longer than the strip: the link picture carries on to the
        // strip's left, in step with its repeats in the strip.
        LinkCase{"LongLinkStartsWithTheLinkPictureRepeated",
                 {{2, 2}, {2012, 2}},
                 {{1, 2}},
                 {"................",
                  "...L.L.L.L.L.L.L",
                  "..LLLLLLLLLLLLLL",
                  "..LLLLLLLLLLLLLL",
                  "................"}},
        LinkCase{"LongTwoWayLinkStartsWithItsTurnedConnection",
                 {{2, 2}, {2012, 2}},
                 {{1, 2}, {2, 1}},
                 {"................",
                  "....CC.L.L.L.L.L",
                  "....CCLLLLLLLLLL",
                  "....CCLLLLLLLLLL",
                  "................"}},
        LinkCase{"LongLinkEndsInItsConnection",
                 {{-2000, 2}, {10, 2}},
                 {{1, 2}},
                 {"................",
                  ".L.L..CC........",
                  "LLLLLCCC........",
                  "LLLLLCCC........",
                  "................"}},
        LinkCase{"LongLinkPassingBeyondBothSides",
                 {{-5000, 2}, {5000, 2}},
                 {{1, 2}},
                 {"................",
                  ".L.L.L.L.L.L.L.L",
                  "LLLLLLLLLLLLLLLL",
                  "LLLLLLLLLLLLLLLL",
                  "................"}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(LinkDrawing, IsScaledAcrossTheLinkOnly)
{
    WYNRouteMapModel model;
    PaintLinkPictures(model);
    AddStationAt(model, 1, 2);
    AddStationAt(model, 7, 2);
    Link(model, 1, 2);
    SurfaceCanvas canvas(16, 10);
    WYNRouteMapView view;
    const ql::Rect destination{0, 0, 16, 10};
    const ql::Rect source{0, 0, 8, 5};
    view.Draw(canvas.Get(), &destination, &model, &source, 255);
    // Twice as far apart and twice as thick, but the link picture keeps its
    // size along the link: 12 - 2 pixels long, its 3 rows 2 pixels each.
    EXPECT_EQ(canvas.Letters(), (Rows{"................",
                                      "...L.L.L..CC....",
                                      "...L.L.L..CC....",
                                      "..LLLLLLLCCC....",
                                      "..LLLLLLLCCC....",
                                      "..LLLLLLLCCC....",
                                      "..LLLLLLLCCC....",
                                      "................",
                                      "................",
                                      "................"}));
}

// ---- Stations ----

struct BlendCase {
    const char* name;
    bool hasArea;
    route_map::Colour colour;
    Colour3 node;     // the picture's 'N'
    Colour3 second;   // the picture's 'M'
};

void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

class StationBlend : public ::testing::TestWithParam<BlendCase> {};

// Each byte becomes (picture x 70 + area colour x 30) / 100, truncated;
// the transparent pixel is skipped.
TEST_P(StationBlend, MixesThePictureWithItsAreasColour)
{
    const BlendCase& c = GetParam();
    ql::TImage32Buffer picture;
    Paint(picture, {"#N", "MN"});
    WYNRouteMapModel model;
    SurfaceCanvas canvas(4, 4);
    model.DrawNode(canvas.Get(), SurfaceRect{1, 1, 3, 3}, *picture.Get(), c.hasArea, c.colour);
    EXPECT_EQ(canvas.ColourAt(1, 1), Palette().at('.'));
    EXPECT_EQ(canvas.ColourAt(2, 1), c.node);
    EXPECT_EQ(canvas.ColourAt(1, 2), c.second);
    EXPECT_EQ(canvas.ColourAt(2, 2), c.node);
    EXPECT_EQ(canvas.Letters()[0], "....");
    EXPECT_TRUE(canvas.FrameUntouched());
}

// 'N' is blue 70, green 80, red 90; 'M' is blue 200, green 100, red 50.
INSTANTIATE_TEST_SUITE_P(
    Table, StationBlend,
    ::testing::Values(BlendCase{"WithoutAnAreaThePicturesOwnColours", false, {128, 128, 128, 0}, {70, 80, 90},
                                {200, 100, 50}},
                      BlendCase{"GreyArea", true, {128, 128, 128, 0}, {87, 94, 101}, {178, 108, 73}},
                      BlendCase{"RedArea", true, {0, 0, 255, 0}, {49, 56, 139}, {140, 70, 111}},
                      BlendCase{"BlackAreaStillBlends", true, {0, 0, 0, 0}, {49, 56, 63}, {140, 70, 35}}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST(StationDrawing, ScalesThePictureToTheRectangle)
{
    ql::TImage32Buffer picture;
    Paint(picture, {"#N", "MN"});
    WYNRouteMapModel model;
    SurfaceCanvas canvas(6, 6);
    model.DrawNode(canvas.Get(), SurfaceRect{1, 1, 5, 5}, *picture.Get(), false, route_map::Colour{0, 0, 0, 0});
    EXPECT_EQ(canvas.Letters(), (Rows{"......", "...NN.", "...NN.", ".MMNN.", ".MMNN.", "......"}));
}

// Stations over their links, each with its area's colour; the first area
// is grey.
TEST(StationDrawing, ThroughTheViewTakesEachStationsArea)
{
    WYNRouteMapModel model;
    Paint(model.nodePicture, {"#N", "NN"});
    WYNRouteMapCell* plain = AddStationAt(model, 1, 1);
    WYNRouteMapCell* grey = AddStationAt(model, 4, 1);
    model.AddNodeToArea(grey, model.AddArea());
    ASSERT_NE(plain, nullptr);
    SurfaceCanvas canvas(6, 3);
    WYNRouteMapView view;
    const ql::Rect whole = canvas.Whole();
    view.Draw(canvas.Get(), &whole, &model, &whole, 0);
    EXPECT_EQ(canvas.Letters(), (Rows{".N..?.", "NN.??.", "......"}));
    EXPECT_EQ(canvas.ColourAt(4, 0), (Colour3{87, 94, 101}));
}

// ---- The mapping at several scales ----

struct ScaleCase {
    const char* name;
    ql::Rect destination;
    ql::Rect source;
    Rows expected;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class StationMapping : public ::testing::TestWithParam<ScaleCase> {};

// A station at (3, 2) with a 2 x 2 picture (its top left pixel the
// transparent one): it lands at the destination's corner plus its position
// scaled, its half size scaled by the horizontal scale.
TEST_P(StationMapping, PlacesAndSizesTheStation)
{
    const ScaleCase& c = GetParam();
    WYNRouteMapModel model;
    Paint(model.nodePicture, {"#M", "NN"});
    AddStationAt(model, 3, 2);
    SurfaceCanvas canvas(static_cast<int>(c.expected.at(0).size()), static_cast<int>(c.expected.size()));
    WYNRouteMapView view;
    view.Draw(canvas.Get(), &c.destination, &model, &c.source, 255);
    EXPECT_EQ(canvas.Letters(), c.expected);
    EXPECT_TRUE(canvas.FrameUntouched());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StationMapping,
    ::testing::Values(
        ScaleCase{"PixelForPixel", {0, 0, 8, 6}, {0, 0, 8, 6}, {"........", "...M....", "..NN....", "........"}},
        ScaleCase{"TwiceTheSize",
                  {0, 0, 16, 12},
                  {0, 0, 8, 6},
                  {"........", "........", "......MM", "......MM", "....NNNN", "....NNNN", "........"}},
        ScaleCase{"ShiftedByTheDestinationNotByTheSource",
                  {3, 1, 11, 7},
                  {5, 5, 13, 11},
                  {"........", "........", "......M.", ".....NN.", "........"}},
        // Three times across, twice down: the half size follows the
        // horizontal scale. The picture's step over 6 pixels, 2 / 6 in 16.16,
        // truncates, so its first pixel takes 4 of them.
        ScaleCase{"WiderThanHigh",
                  {0, 0, 24, 12},
                  {0, 0, 8, 6},
                  {"............", "..........MM", "..........MM", "..........MM", "..........MM", "......NNNNNN",
                   "......NNNNNN"}},
        // At a third, 8 / 3 truncates: (3, 2) lands on (0, 0) and the half
        // size on nothing.
        ScaleCase{"AThirdDrawsNoPixel", {0, 0, 8, 6}, {0, 0, 24, 18}, {"....", "...."}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// ---- Preparing the pictures ----

struct StripCase {
    int32_t linkWidth;
    int32_t stripWidth;
};

class StripSize : public ::testing::TestWithParam<StripCase> {};

// The narrowest run of whole link pictures at least 1024 pixels wide, or
// one link picture when it is wider; as high as the link picture.
TEST_P(StripSize, IsWholeLinkPicturesAtLeast1024Wide)
{
    WYNRouteMapModel model;
    Fill(model.linkPicture, GetParam().linkWidth, 3, 0x10);
    Fill(model.connectionPicture, 2, 2, 0x20);
    PreparedPictures prepared;
    model.PreparePictures(&prepared);
    EXPECT_EQ(prepared.strip.Get()->width, GetParam().stripWidth);
    EXPECT_EQ(prepared.strip.Get()->height, 3);
    EXPECT_EQ(prepared.turnedConnection.Get()->width, GetParam().linkWidth);
    EXPECT_EQ(prepared.turnedConnection.Get()->height, 3);
}

INSTANTIATE_TEST_SUITE_P(Table, StripSize,
                         ::testing::Values(StripCase{1, 1024}, StripCase{2, 1024}, StripCase{3, 1026},
                                           StripCase{1000, 2000}, StripCase{1023, 2046}, StripCase{1024, 1024},
                                           StripCase{1025, 1025}, StripCase{3000, 3000}),
                         [](const ::testing::TestParamInfo<StripCase>& info) {
                             return "Link" + std::to_string(info.param.linkWidth);
                         });

// The strip repeats the link picture and ends in the connection picture,
// stretched to the strip's height, over the strip's transparent colour; the
// turned connection is stretched to the link picture's size, every pixel.
TEST(PreparedPictures, StripAndTurnedConnection)
{
    WYNRouteMapModel model;
    Paint(model.nodePicture, {"NM"});
    Paint(model.linkPicture, {"#LM", "NLM"});
    Paint(model.connectionPicture, {"#C"});
    PreparedPictures prepared;
    model.PreparePictures(&prepared);
    EXPECT_EQ(ValueOf(prepared.node), ValueOf(model.nodePicture));
    EXPECT_EQ(ValueOf(prepared.link), ValueOf(model.linkPicture));
    EXPECT_EQ(ValueOf(prepared.connection), ValueOf(model.connectionPicture));
    const ql::DrawSurface& strip = *prepared.strip.Get();
    ASSERT_EQ(strip.width, 1026);
    EXPECT_EQ(LettersOf(strip, 0, 0, 6), "#LM#LM");
    EXPECT_EQ(LettersOf(strip, 1, 0, 6), "NLMNLM");
    EXPECT_EQ(LettersOf(strip, 0, 1021, 1026), "LM##C");
    EXPECT_EQ(LettersOf(strip, 1, 1021, 1026), "LMN#C");
    const ql::DrawSurface& turned = *prepared.turnedConnection.Get();
    EXPECT_EQ(LettersOf(turned, 0, 0, 3), "CC#");
    EXPECT_EQ(LettersOf(turned, 1, 0, 3), "CC#");
}

// A connection picture whose transparent colour is not the link picture's
// stays clear where it is transparent, at the strip's end and turned at the
// start of a two-way link alike: its transparent pixels become the strip's.
TEST(PreparedPictures, AConnectionIsClearWhereItIsTransparent)
{
    WYNRouteMapModel model;
    Paint(model.nodePicture, {"NM"});
    Paint(model.linkPicture, {"#LM", "NLM"});
    Paint(model.connectionPicture, {"MC"});
    PreparedPictures prepared;
    model.PreparePictures(&prepared);
    const ql::DrawSurface& strip = *prepared.strip.Get();
    EXPECT_EQ(LettersOf(strip, 0, 1021, 1026), "LM##C");
    EXPECT_EQ(LettersOf(strip, 1, 1021, 1026), "LMN#C");
    const ql::DrawSurface& turned = *prepared.turnedConnection.Get();
    EXPECT_EQ(LettersOf(turned, 0, 0, 3), "CC#");
    EXPECT_EQ(LettersOf(turned, 1, 0, 3), "CC#");
}

TEST(PreparedPictures, KeepTheStripsMemoryWhileItsSizeStays)
{
    WYNRouteMapModel model;
    Fill(model.linkPicture, 4, 3, 0x10);
    PreparedPictures prepared;
    model.PreparePictures(&prepared);
    const uint8_t* first = prepared.strip.Get()->pixels;
    Fill(model.linkPicture, 8, 3, 0x30);
    model.PreparePictures(&prepared);
    EXPECT_EQ(prepared.strip.Get()->pixels, first);
    EXPECT_EQ(prepared.strip.Get()->rows[0][3], 0x34);
    Fill(model.linkPicture, 8, 4, 0x30);
    model.PreparePictures(&prepared);
    EXPECT_EQ(prepared.strip.Get()->height, 4);
}

TEST(PreparedPictures, WithoutALinkPictureThereIsNoStripAndNoLink)
{
    WYNRouteMapModel model;
    Paint(model.nodePicture, {"#N", "NN"});
    Paint(model.connectionPicture, {"#C"});
    AddStationAt(model, 1, 1);
    AddStationAt(model, 8, 1);
    Link(model, 1, 2);
    PreparedPictures prepared;
    model.PreparePictures(&prepared);
    EXPECT_EQ(prepared.strip.Get()->width, 0);
    EXPECT_EQ(prepared.turnedConnection.Get()->width, 0);
    EXPECT_EQ(Drawn(model, 10, 3), (Rows{".N......N.", "NN.....NN.", ".........."}));
}

// Counts the preparations of the pictures, which build the strip.
class CountingRouteMap : public WYNRouteMapModel {
public:
    int preparations = 0;

    void PreparePictures(PreparedPictures* prepared) override
    {
        ++preparations;
        WYNRouteMapModel::PreparePictures(prepared);
    }
};

TEST(PreparedPictures, AreMadeOncePerDrawing)
{
    CountingRouteMap model;
    PaintLinkPictures(model);
    for (int i = 0; i < 6; ++i)
        AddStationAt(model, i * 10, i * 3);
    for (int32_t from = 1; from <= 6; ++from)
        for (int32_t to = 1; to <= 6; ++to)
            Link(model, from, to);
    SurfaceCanvas canvas(64, 20);
    WYNRouteMapView view;
    const ql::Rect whole = canvas.Whole();
    view.Draw(canvas.Get(), &whole, &model, &whole, 255);
    EXPECT_EQ(model.preparations, 1);
    ql::TImage32Buffer rendered;
    ASSERT_TRUE(rendered.Allocate(64, 20));
    model.Render(rendered.Get());
    EXPECT_EQ(model.preparations, 2);
}

// ---- Render ----

// The model renders what the view draws pixel for pixel over black, every
// pixel opaque.
TEST(RouteMapRender, IsTheViewsDrawingOverBlack)
{
    WYNRouteMapModel model;
    Paint(model.nodePicture, {"#NN", "MNN", "NNN"});
    Paint(model.linkPicture, {"#L", "LL", "LL"});
    Paint(model.connectionPicture, {"#CC", "CCC", "CCC"});
    const std::vector<ql::Point> at = {{3, 3}, {20, 4}, {12, 14}, {-5, 10}};
    for (const ql::Point& point : at)
        AddStationAt(model, point.x, point.y);
    for (const auto& [from, to] : LinkIds{{1, 2}, {2, 1}, {2, 3}, {3, 4}, {4, 1}})
        Link(model, from, to);
    model.AddNodeToArea(model.FindNode(3), model.AddArea());
    SurfaceCanvas canvas(24, 18, Colour3{0, 0, 0});
    WYNRouteMapView view;
    const ql::Rect whole = canvas.Whole();
    view.Draw(canvas.Get(), &whole, &model, &whole, 255);
    ql::TImage32Buffer rendered;
    ASSERT_TRUE(rendered.Allocate(24, 18));
    std::fill(rendered.Get()->pixels, rendered.Get()->pixels + rendered.Get()->size, 0x5A);
    model.Render(rendered.Get());
    int drawn = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 24; ++x) {
            const uint8_t* pixel = rendered.Get()->rows[static_cast<size_t>(y)] + x * 4;
            EXPECT_EQ((Colour3{pixel[0], pixel[1], pixel[2]}), canvas.ColourAt(x, y)) << x << ", " << y;
            EXPECT_EQ(pixel[3], 255);
            drawn += canvas.ColourAt(x, y) != Colour3{0, 0, 0};
        }
    EXPECT_GT(drawn, 50);
}

// ---- Far positions and extreme scales ----

struct FarCase {
    const char* name;
    ql::Rect destination;
    ql::Rect source;
};

void PrintTo(const FarCase& c, std::ostream* out) { *out << c.name; }

class FarDrawing : public ::testing::TestWithParam<FarCase> {};

// Stations at the ends of the 32-bit range and near the surface, linked
// every way, drawn by both views with the selection: the sanitizers see
// no overflow, nothing is written outside the surface, and each link costs
// what it covers, not its length of up to 2^62 surface pixels.
TEST_P(FarDrawing, StaysOnTheSurface)
{
    const FarCase& c = GetParam();
    WYNRouteMapModel model;
    Paint(model.nodePicture, {"#NN", "MNN", "NNN"});
    Paint(model.linkPicture, {"#L", "LL", "LL"});
    Paint(model.connectionPicture, {"#CC", "CCC", "CCC"});
    SetNodeSize(model, ql::kMaxPictureSide, ql::kMaxPictureSide);
    const std::vector<ql::Point> far = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX},
                                        {INT32_MAX, INT32_MIN}, {2000000000, -1900000000}, {7, 5},
                                        {0, 0},                 {INT32_MAX, 3}};
    for (const ql::Point& at : far)
        AddStationAt(model, at.x, at.y);
    const int32_t count = static_cast<int32_t>(far.size());
    for (int32_t from = 1; from <= count; ++from)
        for (int32_t to = 1; to <= count; ++to)
            Link(model, from, to);
    route_map::GraphMask mask;
    mask.SelectAll(&model, true);
    WYNRouteMapView routeMapView;
    route_map::GraphView graphView;
    for (ql::IView* view : {static_cast<ql::IView*>(&routeMapView), static_cast<ql::IView*>(&graphView)}) {
        SurfaceCanvas canvas(40, 30);
        view->Draw(canvas.Get(), &c.destination, &model, &c.source, 255);
        view->DrawSelection(canvas.Get(), &c.destination, &model, &mask, &c.source, 0xFF00FF00);
        EXPECT_TRUE(canvas.FrameUntouched());
    }
}

constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, FarDrawing,
    ::testing::Values(FarCase{"PixelForPixel", {0, 0, 40, 30}, {0, 0, 40, 30}},
                      FarCase{"OneLayerPixelOverTheWholeRange", {kLeast, kLeast, kMost, kMost}, {0, 0, 1, 1}},
                      FarCase{"OneLayerPixelOverTheSurface", {0, 0, 40, 30}, {7, 5, 8, 6}},
                      FarCase{"TheWholeRangeOnTheSurface", {0, 0, 40, 30}, {kLeast, kLeast, kMost, kMost}},
                      FarCase{"Mirrored", {40, 30, 0, 0}, {0, 0, 20, 15}},
                      FarCase{"ReversedSource", {0, 0, 40, 30}, {kMost, kMost, kLeast, kLeast}}),
    [](const ::testing::TestParamInfo<FarCase>& info) { return std::string(info.param.name); });

// The model's drawing operations take points, rectangles and scales from
// anywhere.
TEST(FarDrawing, OperationsTakeAnyPointsAndScales)
{
    WYNRouteMapModel model;
    PaintLinkPictures(model);
    PreparedPictures prepared;
    model.PreparePictures(&prepared);
    SurfaceCanvas canvas(20, 20);
    constexpr int64_t kEnd = std::numeric_limits<int64_t>::max();
    const std::vector<std::pair<SurfacePoint, SurfacePoint>> ends = {
        {{-kEnd - 1, -kEnd - 1}, {kEnd, kEnd}}, {{kEnd, 3}, {-kEnd, 4}}, {{5, 5}, {5, kEnd}}, {{5, 5}, {6, 6}}};
    for (const auto& [from, to] : ends)
        for (const double scale : {1.0, -1.0, 1e-300, 1e300, std::nan(""), HUGE_VAL, 0.0})
            for (const bool twoWay : {false, true})
                model.DrawLink(canvas.Get(), from, to, &prepared, twoWay, scale);
    model.DrawNode(canvas.Get(), SurfaceRect{-kEnd - 1, -kEnd - 1, kEnd, kEnd}, *prepared.link.Get(), true,
                   route_map::Colour{1, 2, 3, 0});
    model.DrawLink(nullptr, {0, 0}, {9, 9}, &prepared, false, 1.0);
    model.DrawLink(canvas.Get(), {0, 0}, {9, 9}, nullptr, false, 1.0);
    model.PreparePictures(nullptr);
    EXPECT_TRUE(canvas.FrameUntouched());
}

}  // namespace
}  // namespace route_map_test
