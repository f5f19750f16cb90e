#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "RouteMapTestSupport.h"

namespace route_map_test {
namespace {

using Rows = std::vector<std::string>;

// A picture for a model to render into, inside a frame of margin pixels
// that belongs to nobody: a model that writes outside the picture changes
// the frame. Pixels are named by letters: '.' the background it starts
// with, 'L' the link colour (blue 255, green 255, red 0, alpha 255), 'W'
// opaque white, '?' anything else.
class Canvas {
public:
    Canvas(int width, int height, int margin = 4)
        : margin(margin), outerWidth(width + 2 * margin), outerHeight(height + 2 * margin),
          bytes(static_cast<size_t>(outerWidth) * outerHeight * 4, kFrameByte)
    {
        record.width = width;
        record.height = height;
        record.stride = width * 4;
        record.size = record.stride * height;
        for (int y = 0; y < height; ++y)
            record.rows.push_back(bytes.data() + (static_cast<size_t>(y + margin) * outerWidth + margin) * 4);
        record.pixels = height > 0 ? record.rows[0] : bytes.data();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::copy(kBackground, kBackground + 4, record.rows[static_cast<size_t>(y)] + x * 4);
    }

    ql::Image32* Get() { return &record; }

    Rows Letters() const
    {
        Rows rows;
        for (int y = 0; y < record.height; ++y) {
            std::string row;
            for (int x = 0; x < record.width; ++x) {
                const uint8_t* pixel = record.rows[static_cast<size_t>(y)] + x * 4;
                row += Is(pixel, kBackground) ? '.' : Is(pixel, kLink) ? 'L' : Is(pixel, kWhite) ? 'W' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    bool FrameUntouched() const
    {
        for (int y = 0; y < outerHeight; ++y)
            for (int x = 0; x < outerWidth; ++x) {
                if (x >= margin && y >= margin && x < margin + record.width && y < margin + record.height)
                    continue;
                for (int i = 0; i < 4; ++i)
                    if (bytes[(static_cast<size_t>(y) * outerWidth + x) * 4 + i] != kFrameByte)
                        return false;
            }
        return true;
    }

private:
    static constexpr uint8_t kFrameByte = 0xA5;
    static constexpr uint8_t kBackground[4] = {0x05, 0x06, 0x07, 0x00};
    static constexpr uint8_t kLink[4] = {0xFF, 0xFF, 0x00, 0xFF};
    static constexpr uint8_t kWhite[4] = {0xFF, 0xFF, 0xFF, 0xFF};

    static bool Is(const uint8_t* pixel, const uint8_t* colour) { return std::equal(colour, colour + 4, pixel); }

    int margin;
    int outerWidth;
    int outerHeight;
    std::vector<uint8_t> bytes;
    ql::Image32 record;
};

// Renders the nodes (numbered 1, 2, ... in the order given) and the links
// of a plain graph into a canvas.
struct RenderCase {
    const char* name;
    int32_t nodeSize;
    std::vector<ql::Point> nodes;
    LinkIds links;
    Rows expected;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

void Build(GraphModel& model, const RenderCase& c)
{
    SetNodeSize(model, c.nodeSize, c.nodeSize);
    for (const ql::Point& at : c.nodes)
        AddNodeAt(model, at.x, at.y);
    for (const auto& [from, to] : c.links)
        Link(model, from, to);
}

class GraphRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(GraphRender, DrawsLinesMarksAndWhiteSquares)
{
    const RenderCase& c = GetParam();
    const int width = static_cast<int>(c.expected.at(0).size());
    const int height = static_cast<int>(c.expected.size());
    GraphModel model;
    Build(model, c);
    Canvas canvas(width, height);
    model.Render(canvas.Get());
    EXPECT_EQ(canvas.Letters(), c.expected);
    EXPECT_TRUE(canvas.FrameUntouched());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GraphRender,
    ::testing::Values(
        // Node squares run from the centre minus half the size to the centre
        // plus half, both included. The line runs from the centre of node 1
        // up to (not including) node 2's centre; its mark is the disc of
        // half the node size around the first point of the line in node 2's
        // square, (20, 5), drawn before the squares, so only its left half
        // shows.
        RenderCase{"FlatLinkWithItsMark",
                   8,
                   {{4, 5}, {24, 5}},
                   {{1, 2}},
                   {"................................",
                    "WWWWWWWWW...........WWWWWWWWW...",
                    "WWWWWWWWW...........WWWWWWWWW...",
                    "WWWWWWWWW..........LWWWWWWWWW...",
                    "WWWWWWWWW.........LLWWWWWWWWW...",
                    "WWWWWWWWWLLLLLLLLLLLWWWWWWWWW...",
                    "WWWWWWWWW.........LLWWWWWWWWW...",
                    "WWWWWWWWW..........LWWWWWWWWW...",
                    "WWWWWWWWW...........WWWWWWWWW...",
                    "WWWWWWWWW...........WWWWWWWWW...",
                    "................................"}},
        // The link back marks node 1 around (8, 5).
        RenderCase{"TwoWayPairMarksBothEnds",
                   8,
                   {{4, 5}, {24, 5}},
                   {{1, 2}, {2, 1}},
                   {"................................",
                    "WWWWWWWWW...........WWWWWWWWW...",
                    "WWWWWWWWW...........WWWWWWWWW...",
                    "WWWWWWWWWL.........LWWWWWWWWW...",
                    "WWWWWWWWWLL.......LLWWWWWWWWW...",
                    "WWWWWWWWWLLLLLLLLLLLWWWWWWWWW...",
                    "WWWWWWWWWLL.......LLWWWWWWWWW...",
                    "WWWWWWWWWL.........LWWWWWWWWW...",
                    "WWWWWWWWW...........WWWWWWWWW...",
                    "WWWWWWWWW...........WWWWWWWWW...",
                    "................................"}},
        // Nodes of size 0 are single white pixels. Ten steps along x, each
        // adding 4 / 10 of a pixel to y in 8 fractional bits from one half:
        // 2.5, 2.9, 3.3, 3.7, 4.1, 4.5, 4.9, 5.3, 5.7, 6.1.
        RenderCase{"DiagonalSteppedAlongX",
                   0,
                   {{2, 2}, {12, 6}},
                   {{1, 2}},
                   {"..............",
                    "..............",
                    "..WL..........",
                    "....LL........",
                    "......LLL.....",
                    ".........LL...",
                    "...........LW.",
                    ".............."}},
        // The same line walked from the other end.
        RenderCase{"DiagonalWalkedBackwards",
                   0,
                   {{2, 2}, {12, 6}},
                   {{2, 1}},
                   {"..............",
                    "..............",
                    "..WL..........",
                    "....LL........",
                    "......LLL.....",
                    ".........LL...",
                    "...........LW.",
                    ".............."}},
        // Seven steps along y, each adding 3 / 7 of a pixel to x.
        RenderCase{"SteepSteppedAlongY",
                   0,
                   {{1, 1}, {4, 8}},
                   {{1, 2}},
                   {"........",
                    ".W......",
                    ".L......",
                    "..L.....",
                    "..L.....",
                    "...L....",
                    "...L....",
                    "....L...",
                    "....W...",
                    "........"}},
        // Nodes two thousand million pixels away: their squares and marks
        // are far outside, and of their lines only the pixels over the
        // picture are drawn: a row across it and its diagonal.
        RenderCase{"FarNodesDrawOnlyWhatCrossesThePicture",
                   8,
                   {{2000000000, 5}, {-2000000000, 5}, {-2000000000, -2000000000}, {2000000000, 2000000000}},
                   {{1, 2}, {3, 4}},
                   {"L...............",
                    ".L..............",
                    "..L.............",
                    "...L............",
                    "....L...........",
                    "LLLLLLLLLLLLLLLL",
                    "......L.........",
                    ".......L........",
                    "........L.......",
                    ".........L......",
                    "..........L.....",
                    "...........L...."}}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

// Nodes at the far ends of the 32-bit range, with the largest node size,
// linked every way: rendering walks only what lies over the picture, so it
// finishes at once and writes nothing outside it.
TEST(GraphRenderFar, NodesAtTheEndsOfTheRangeWriteNothingOutside)
{
    GraphModel model;
    SetNodeSize(model, ql::kMaxPictureSide, ql::kMaxPictureSide);
    const std::vector<ql::Point> far = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX},
                                        {INT32_MAX, INT32_MIN}, {2000000000, -1900000000}, {-2000000000, 1900000000},
                                        {7, 5}};
    for (const ql::Point& at : far)
        AddNodeAt(model, at.x, at.y);
    for (int32_t from = 1; from <= 7; ++from)
        for (int32_t to = 1; to <= 7; ++to)
            Link(model, from, to);
    EXPECT_EQ(model.GetLinks()->GetCount(), 42);
    Canvas canvas(16, 12);
    model.Render(canvas.Get());
    EXPECT_TRUE(canvas.FrameUntouched());
    // The node in the picture covers it with its square.
    EXPECT_EQ(canvas.Letters(), Rows(12, std::string(16, 'W')));
}

// A picture whose row table is shorter than its height, or whose stride
// cannot hold its width, is not drawn into beyond what it holds.
TEST(GraphRenderFar, PictureRecordsThatDoNotHoldTheirSizeAreLeftAlone)
{
    GraphModel model;
    AddNodeAt(model, 2, 2);
    AddNodeAt(model, 10, 2);
    Link(model, 1, 2);
    Canvas canvas(12, 6);
    ql::Image32 shortRows = *canvas.Get();
    shortRows.rows.resize(3);
    model.Render(&shortRows);
    ql::Image32 narrowStride = *canvas.Get();
    narrowStride.stride = 4;
    model.Render(&narrowStride);
    model.Render(nullptr);
    EXPECT_TRUE(canvas.FrameUntouched());
    const Rows letters = canvas.Letters();
    EXPECT_EQ(letters.at(3), std::string(12, '.'));
    EXPECT_EQ(letters.at(5), std::string(12, '.'));
}

}  // namespace
}  // namespace route_map_test
