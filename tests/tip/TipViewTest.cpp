/*
 * Checks how tip::TipMatrixView blends, scales, clips and outlines tip layers, and how it keeps
 * its own update rectangle and colour property. Each test builds a palette or canvas model with
 * the support helpers (Configure, Import, Load, Reference, Store) and draws it through a view onto
 * a Surface. It then compares the pixels as letters, or as legend classes against the grey
 * background kGrey, and asks the surface whether its frame was left unwritten. The Selected and
 * Board structs build shared layers afresh for each test, so no state carries from one test to
 * another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "MatrixMask.h"
#include "TipTestSupport.h"

namespace tip_test {
namespace {

// Background colour that the blending and selection surfaces are filled with, so untouched pixels
// can be told apart from drawn ones.
const Bgr kGrey{100, 100, 100};

// ---- Blending ----

struct BlendCase {
    const char* name;
    // Alpha byte of the single tip pixel; opacity is passed separately to DrawWhole.
    int alpha;
    int opacity;
    Bgr expected;
};

// Lets gtest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

class TipViewBlend : public ::testing::TestWithParam<BlendCase> {};

// One 1 x 1 tip of blue 200, green 0, red 40 drawn over grey 100.
TEST_P(TipViewBlend, MixesThePixelByItsAlphaAndTheOpacity)
{
    // HalfOpacity traced: blue 100 + 128 * (200 - 100) / 256 = 150, green 100 - 128 * 100 / 256 =
    // 50, red 100 + 128 * (40 - 100) / 256 = 70. HalfAlpha expects the same pixel from alpha 127
    // at opacity 255.
    const BlendCase& c = GetParam();
    tip::TipPaletteModel palette;
    Configure(palette, 1, 1, 1, 1);
    Image image(1, 1);
    // Bytes run blue, green, red, alpha, as in the comment on the test.
    const uint8_t pixel[4] = {200, 0, 40, static_cast<uint8_t>(c.alpha)};
    std::copy(pixel, pixel + 4, image.Pixel(0, 0));
    palette.ImportImage(image.Get());

    // The surface is 2 x 2 for a 1 x 1 tip, so the checks on (1, 0) and (0, 1) catch any spill
    // past the tip.
    Surface surface(2, 2);
    surface.FillWith(kGrey);
    DrawWhole(surface.Get(), palette, 0, 0, c.opacity);
    EXPECT_EQ(surface.PixelAt(0, 0), c.expected);
    EXPECT_EQ(surface.PixelAt(1, 0), kGrey);
    EXPECT_EQ(surface.PixelAt(0, 1), kGrey);
    EXPECT_TRUE(surface.FrameUntouched());
}

// Opacity at or below zero leaves the grey, and anything above 255 acts like 255.
INSTANTIATE_TEST_SUITE_P(Table, TipViewBlend,
                         ::testing::Values(BlendCase{"OpacityZeroKeeps", 255, 0, kGrey},
                                           BlendCase{"NegativeOpacityKeeps", 255, -5, kGrey},
                                           BlendCase{"FullAlphaAtFullOpacityReplaces", 255, 255, {200, 0, 40}},
                                           BlendCase{"OpacityBeyond255Replaces", 255, 1000, {200, 0, 40}},
                                           BlendCase{"TransparentPixelKeeps", 0, 255, kGrey},
                                           BlendCase{"HalfOpacity", 255, 128, {150, 50, 70}},
                                           BlendCase{"HalfAlpha", 127, 255, {150, 50, 70}}),
                         [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

// ---- Selection ----

// A 3 x 2 grid of 2 x 2 tips; cells (1, 0), (0, 1) and (2, 1) are selected,
// the last one only in part.
struct Selected {
    // The canvas is 6 x 4 pixels, which the source covers exactly. The destination is one pixel
    // larger each way, like AdjustDrawRect's growth, so tips land at scale one. The 8 x 6 surface
    // leaves a further untouched row and column.
    Selected()
    {
        Configure(canvas, 3, 2, 2, 2);
        mask.FitToModel(&canvas);
        mask.SetValue(255, ql::Point{1, 0});
        mask.SetValue(255, ql::Point{0, 1});
        // A partial mask value; the fill result shows cell (2, 1) tinted just like the cells set
        // to 255.
        mask.SetValue(128, ql::Point{2, 1});
        surface.FillWith(kGrey);
    }

    tip::TipCanvasModel canvas;
    matrix::MatrixMask mask;
    tip::TipMatrixView view;
    Surface surface{8, 6};
    const ql::Rect destination{0, 0, 7, 5};
    const ql::Rect source{0, 0, 6, 4};
};

// Alpha 128 of pure red over grey 100: red 100 + 128 * 155 / 256, the
// others 100 - 128 * 100 / 256.
const std::vector<std::pair<char, Bgr>> kSelectionLegend{
    {'o', kGrey}, {'t', {50, 50, 177}}, {'g', {64, 64, 64}}};

TEST(TipViewSelection, FillMixesTheColourIntoSelectedTipsOnly)
{
    Selected layer;
    layer.view.FillSelection(layer.surface.Get(), &layer.destination, &layer.canvas, &layer.mask, &layer.source,
                             0x80FF0000);
    EXPECT_EQ(layer.surface.Classified(kSelectionLegend),
              (Rows{"oottoooo", "oottoooo", "ttoottoo", "ttoottoo", "oooooooo", "oooooooo"}));
    EXPECT_TRUE(layer.surface.FrameUntouched());
}

TEST(TipViewSelection, DrawAddsAnOutlineOfTheDestination)
{
    Selected layer;
    // The outline lies on the destination's edge pixels, x 0 and 6 and y 0 and 4 (right and bottom
    // minus one). It covers the fill where they meet, as in row 0, where cell (1, 0) is hidden.
    layer.view.DrawSelection(layer.surface.Get(), &layer.destination, &layer.canvas, &layer.mask, &layer.source,
                             0x80FF0000);
    EXPECT_EQ(layer.surface.Classified(kSelectionLegend),
              (Rows{"gggggggo", "gottoogo", "gtoottgo", "gtoottgo", "gggggggo", "oooooooo"}));
    EXPECT_TRUE(layer.surface.FrameUntouched());
}

// An outline cut by the surface draws only its part on the surface.
TEST(TipViewSelection, OutlineBeyondTheSurfaceIsCut)
{
    Selected layer;
    const ql::Rect destination{-1, 2, 11, 5};
    // With colour 0 nothing inside is tinted. Only the horizontal edges at y 2 and y 4 show,
    // because the vertical edges at x -1 and x 10 fall off the 8-pixel-wide surface.
    layer.view.DrawSelection(layer.surface.Get(), &destination, &layer.canvas, &layer.mask, &layer.source, 0);
    EXPECT_EQ(layer.surface.Classified(kSelectionLegend),
              (Rows{"oooooooo", "oooooooo", "gggggggg", "oooooooo", "gggggggg", "oooooooo"}));
    EXPECT_TRUE(layer.surface.FrameUntouched());
}

// A mask smaller than the grid selects nothing beyond its bytes.
TEST(TipViewSelection, MaskSmallerThanTheGridCoversOnlyItsCells)
{
    Selected layer;
    tip::TipCanvasModel one;
    Configure(one, 1, 1, 2, 2);
    // Fitted to a 1 x 1 grid, so only cell (0, 0) exists in the mask; the 3 x 2 canvas treats its
    // other cells as unselected.
    matrix::MatrixMask small;
    small.FitToModel(&one);
    small.SetValue(255, ql::Point{0, 0});
    layer.view.FillSelection(layer.surface.Get(), &layer.destination, &layer.canvas, &small, &layer.source,
                             0x80FF0000);
    EXPECT_EQ(layer.surface.Classified(kSelectionLegend),
              (Rows{"ttoooooo", "ttoooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"}));
}

// ---- The view's own state and conversions ----

TEST(TipViewUpdateRect, FirstRectangleIsTakenThenUnited)
{
    tip::TipMatrixView view;
    // Pre-filled with -1 so each check proves GetUpdateRect wrote all four values.
    ql::Rect area{-1, -1, -1, -1};
    EXPECT_EQ(Values(*view.GetUpdateRect(&area)), (std::vector<int>{0, 0, 0, 0}));
    const ql::Rect first{1, 1, 2, 2};
    view.AddUpdateRect(&first);
    EXPECT_EQ(Values(*view.GetUpdateRect(&area)), (std::vector<int>{1, 1, 2, 2}));
    const ql::Rect second{5, 5, 6, 6};
    view.AddUpdateRect(&second);
    // The second rectangle is united with the first, giving the bounding box (1, 1) to (6, 6).
    EXPECT_EQ(Values(*view.GetUpdateRect(&area)), (std::vector<int>{1, 1, 6, 6}));
    view.ClearUpdateRect();
    EXPECT_EQ(Values(*view.GetUpdateRect(&area)), (std::vector<int>{0, 0, 0, 0}));
    const ql::Rect reversed{6, 6, 5, 5};
    view.AddUpdateRect(&reversed);
    // After a clear, the next rectangle is taken as given, even when reversed.
    EXPECT_EQ(Values(*view.GetUpdateRect(&area)), (std::vector<int>{6, 6, 5, 5}));
}

struct PointCase {
    const char* name;
    ql::Point pixel;
    std::vector<int> cell;
};

void PrintTo(const PointCase& c, std::ostream* out) { *out << c.name; }

class TipViewPointToCell : public ::testing::TestWithParam<PointCase> {};

// Tips of 16 x 8 pixels; division truncates towards zero.
TEST_P(TipViewPointToCell, DividesByTheModelsTipSize)
{
    const PointCase& c = GetParam();
    tip::TipCanvasModel canvas;
    Configure(canvas, 4, 4, 16, 8);
    tip::TipMatrixView view;
    // Pre-set to -99 so a PointToCell that left the point unwritten would fail.
    ql::Point cell{-99, -99};
    view.PointToCell(&canvas, &cell, c.pixel);
    EXPECT_EQ(Values(cell), c.cell);
}

// Worked examples with 16 x 8 tips: 16 / 16 and 8 / 8 give cell (1, 1). -5 / 16 and -7 / 8
// truncate to 0. 100 / 16 = 6 and 100 / 8 = 12 are not clamped to the 4 x 4 grid.
INSTANTIATE_TEST_SUITE_P(Table, TipViewPointToCell,
                         ::testing::Values(PointCase{"Origin", {0, 0}, {0, 0}},
                                           PointCase{"LastPixelOfTheFirstTip", {15, 7}, {0, 0}},
                                           PointCase{"FirstPixelOfTheNextTip", {16, 8}, {1, 1}},
                                           PointCase{"NegativeWithinATipIsCellZero", {-5, -7}, {0, 0}},
                                           PointCase{"NegativeBeyondATip", {-17, -8}, {-1, -1}},
                                           PointCase{"BeyondTheGrid", {100, 100}, {6, 12}}),
                         [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST(TipViewPointToCell, SixteenPixelTipsPutMinusFiveSevenInCellZero)
{
    tip::TipPaletteModel palette;
    Configure(palette, 2, 2, 16, 16);
    tip::TipMatrixView view;
    ql::Point cell{-99, -99};
    // -5 / 16 and 7 / 16 both truncate to 0.
    view.PointToCell(&palette, &cell, ql::Point{-5, 7});
    EXPECT_EQ(Values(cell), (std::vector<int>{0, 0}));
}

TEST(TipViewCellToPoint, MultipliesByTheModelsTipSize)
{
    tip::TipCanvasModel canvas;
    Configure(canvas, 4, 4, 16, 8);
    tip::TipMatrixView view;
    ql::Point pixel{0, 0};
    view.CellToPoint(&canvas, &pixel, ql::Point{2, 3});
    EXPECT_EQ(Values(pixel), (std::vector<int>{32, 24}));
    // -1 * 16 = -16; INT_MAX * 8 is expected to stay INT_MAX rather than wrap.
    view.CellToPoint(&canvas, &pixel, ql::Point{-1, INT_MAX});
    EXPECT_EQ(Values(pixel), (std::vector<int>{-16, INT_MAX}));
}

TEST(TipViewExtent, IsTheGridInPixels)
{
    tip::TipCanvasModel canvas;
    Configure(canvas, 3, 2, 16, 8);
    tip::TipMatrixView view;
    ql::Extent extent{-1, -1};
    view.GetDrawExtent(&canvas, &extent);
    // 3 tips * 16 = 48 wide, 2 tips * 8 = 16 high.
    EXPECT_EQ(Values(extent), (std::vector<int>{48, 16}));
    // An extent set but not yet applied to the grid does not count.
    const ql::Extent wanted{160, 160};
    canvas.SetExtent(&wanted);
    view.GetDrawExtent(&canvas, &extent);
    EXPECT_EQ(Values(extent), (std::vector<int>{48, 16}));
    // A null model gives a zero extent instead of failing.
    view.GetDrawExtent(nullptr, &extent);
    EXPECT_EQ(Values(extent), (std::vector<int>{0, 0}));
}

TEST(TipViewExtent, DrawRectangleGrowsByOnePixel)
{
    tip::TipMatrixView view;
    ql::Rect area{0, 0, 48, 16};
    view.AdjustDrawRect(&area);
    // Right and bottom grow by one, so the last pixel column and row fit inside. At INT_MAX they
    // are expected to stay put rather than overflow.
    EXPECT_EQ(Values(area), (std::vector<int>{0, 0, 49, 17}));
    ql::Rect largest{0, 0, INT_MAX, INT_MAX};
    view.AdjustDrawRect(&largest);
    EXPECT_EQ(Values(largest), (std::vector<int>{0, 0, INT_MAX, INT_MAX}));
}

TEST(TipViewProperty, CarriesTheColourAndIsNotCopied)
{
    tip::TipMatrixView view;
    // CreateProperty starts the colour at 0x80808080. GetProperty then overwrites it with the
    // view's own colour, 0 for a fresh view.
    ql::Owned<ql::IViewProperty> property(view.CreateProperty());
    // A reference dynamic_cast throws std::bad_cast if the property is of another type, which
    // would fail the test.
    auto& colour = dynamic_cast<tip::TipMatrixViewProperty&>(*property);
    EXPECT_EQ(colour.data.colour, 0x80808080u);
    view.GetProperty(property.get());
    EXPECT_EQ(colour.data.colour, 0u);
    colour.data.colour = 0x40112233;
    view.SetProperty(property.get());
    colour.data.colour = 0;
    view.GetProperty(property.get());
    EXPECT_EQ(colour.data.colour, 0x40112233u);

    ql::Owned<ql::IView> other(view.NewInstance());
    EXPECT_TRUE(view.IsSameKind(other.get()));
    // CopyFrom is expected not to carry the colour across; other still reports 0.
    other->CopyFrom(&view);
    other->GetProperty(property.get());
    EXPECT_EQ(colour.data.colour, 0u);
}

// ---- Drawing at other scales ----

// Tips of side x side pixels, each all of one letter.
void LetterTips(tip::TipPaletteModel& palette, const Rows& letters, int side)
{
    // Width in tips is the length of the first row, so letters must have at least one row.
    // TiledRows widens each letter into a side x side block.
    Import(palette, static_cast<int>(letters[0].size()), static_cast<int>(letters.size()), side, side,
           TiledRows(letters, side, side));
}

struct ScaleCase {
    const char* name;
    Rows tips;
    int side;
    ql::Rect destination;
    int surfaceWidth;
    int surfaceHeight;
    // Expected letters; '.' marks pixels the draw left untouched.
    Rows expected;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class TipViewScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TipViewScale, DrawsEveryTipWhereItFallsAndNothingOutsideTheSurface)
{
    const ScaleCase& c = GetParam();
    tip::TipPaletteModel palette;
    LetterTips(palette, c.tips, c.side);
    tip::TipMatrixView view;
    Surface surface(c.surfaceWidth, c.surfaceHeight);
    const ql::Rect source = WholeLayer(palette);
    // Full opacity, from the whole layer, so only scale and clipping decide each pixel.
    view.Draw(surface.Get(), &c.destination, &palette, &source, 255);
    EXPECT_EQ(surface.Letters(), c.expected);
    EXPECT_TRUE(surface.FrameUntouched());
}

const Rows kTwelveTips{"abcd", "efgh", "ijkl"};
const Rows kThirtyTwoTips{"abcdefgh", "ijklmnop", "qrstuvwx", "yzABCDEF"};

const ScaleCase kScales[] = {
    {"HalfOnALargerSurface", kTwelveTips, 4, {0, 0, 9, 7}, 10, 8,
     {"aabbccdd..", "aabbccdd..", "eeffgghh..", "eeffgghh..", "iijjkkll..", "iijjkkll..", "..........",
      ".........."}},
    {"HalfCutByTheSurface", kTwelveTips, 4, {0, 0, 9, 7}, 7, 5,
     {"aabbccd", "aabbccd", "eeffggh", "eeffggh", "iijjkkl"}},
    // Tips of half a pixel: every other one lands on a pixel of its own, the
    // rest are less than a pixel wide or high and draw nothing.
    {"OneThirtySecond", kThirtyTwoTips, 16, {0, 0, 5, 3}, 5, 3, {"jlnp.", "zBDF.", "....."}},
    {"NothingLeftOfOnePixel", kTwelveTips, 4, {0, 0, 1, 1}, 3, 2, {"...", "..."}},
    {"FarLargerThanTheSurface", kTwelveTips, 4, {-100000, -100000, 1000000, 1000000}, 4, 3,
     {"aaaa", "aaaa", "aaaa"}},
    {"FarLargerFromBeyondTheSurface", kTwelveTips, 4, {-2000000000, -2000000000, 2000000000, 2000000000}, 4, 3,
     {"gggg", "gggg", "gggg"}},
};

INSTANTIATE_TEST_SUITE_P(Table, TipViewScale, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// ---- A destination partly off the surface ----

// A canvas of 5 x 4 tips of 3 x 2 pixels, each referring to the palette tip
// at its own position in an orientation of its own, over a palette whose
// pixels all differ from their neighbours.
struct Board {
    Board()
    {
        Rows image;
        for (int y = 0; y < 8; ++y) {
            std::string row;
            for (int x = 0; x < 15; ++x)
                row += Letters()[2 + (x * 7 + y * 11) % 52];
            image.push_back(row);
        }
        Import(palette, 5, 4, 3, 2, image);
        Configure(canvas, 5, 4, 3, 2);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 5; ++column) {
                // The two flags and the value 0 to 3 follow the cell's row and column, so
                // neighbouring cells get different orientations.
                tip::TipMatrixCell reference =
                    Reference(&palette, column, row, (column + row) % 2 == 1, row % 2 == 1, (column + 2 * row) % 4);
                Store(canvas, column, row, reference);
            }
    }

    tip::TipPaletteModel palette;
    tip::TipCanvasModel canvas;
};

struct CutCase {
    const char* name;
    ql::Extent destinationSize;
    ql::Rect source;
    ql::Point shift;  // where the small surface's (0, 0) lies on the large one
    int width;
    int height;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class TipViewCut : public ::testing::TestWithParam<CutCase> {};

// Drawn whole from (20, 15) onto a large surface, then drawn onto a small
// surface from a point moved by the shift: every pixel of the small surface
// is the large one's pixel at the same place on the layer.
TEST_P(TipViewCut, GivesThePixelsOfTheWholeDrawingCut)
{
    const CutCase& c = GetParam();
    Board board;
    tip::TipMatrixView view;
    Surface whole(100, 60);
    // Destination sizes one pixel over a multiple of the 15 x 8 layer, such as 16 x 9 or 31 x 17,
    // give scale one or two, while others scale unevenly.
    const ql::Rect onWhole{20, 15, 20 + c.destinationSize.width, 15 + c.destinationSize.height};
    view.Draw(whole.Get(), &onWhole, &board.canvas, &c.source, 255);
    Surface cut(c.width, c.height);
    // Moving the destination back by the shift makes cut pixel (x, y) show the same layer point as
    // whole pixel (x + shift.x, y + shift.y). For example, shift (25, 18) starts the cut 5 and 3
    // pixels inside the drawing.
    const ql::Rect onCut{onWhole.left - c.shift.x, onWhole.top - c.shift.y, onWhole.right - c.shift.x,
                         onWhole.bottom - c.shift.y};
    view.Draw(cut.Get(), &onCut, &board.canvas, &c.source, 255);

    Rows expected;
    for (int y = 0; y < c.height; ++y)
        expected.push_back(whole.Letters()[static_cast<size_t>(y + c.shift.y)].substr(static_cast<size_t>(c.shift.x),
                                                                                     static_cast<size_t>(c.width)));
    EXPECT_EQ(cut.Letters(), expected);
    // Guards against both surfaces agreeing only because neither drew anything.
    EXPECT_NE(cut.Letters(), Rows(static_cast<size_t>(c.height), std::string(static_cast<size_t>(c.width), '.')));
    EXPECT_TRUE(cut.FrameUntouched());
    EXPECT_TRUE(whole.FrameUntouched());
}

// 5 tips of 3 pixels by 4 tips of 2 pixels.
const ql::Rect kWholeBoard{0, 0, 15, 8};

// Each shift puts the small surface so the drawing runs past it on the sides the name gives. For
// example, DoubledCutOnEverySide covers x 27 to 35 and y 19 to 23 of a drawing spanning x 20 to 50
// and y 15 to 31.
const CutCase kCuts[] = {
    {"ScaleOneCutAtTheTopLeft", {16, 9}, kWholeBoard, {25, 18}, 9, 5},
    {"ScaleOneCutAtTheBottomRight", {16, 9}, kWholeBoard, {14, 12}, 9, 5},
    {"DoubledCutOnEverySide", {31, 17}, kWholeBoard, {27, 19}, 9, 5},
    {"SqueezedCutOnEverySide", {11, 6}, kWholeBoard, {22, 16}, 7, 4},
    {"ThreeTimesFromFarOff", {46, 25}, kWholeBoard, {50, 30}, 9, 5},
    {"PartOfTheLayer", {16, 9}, {4, 2, 15, 8}, {24, 17}, 9, 5},
    {"PartOfTheLayerDoubled", {23, 13}, {4, 2, 15, 8}, {31, 20}, 9, 5},
    {"TipsSmallerThanAPixel", {4, 3}, kWholeBoard, {21, 16}, 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, TipViewCut, ::testing::ValuesIn(kCuts),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// ---- What draws nothing ----

TEST(TipViewDraw, NothingToDrawOnOrFrom)
{
    tip::TipPaletteModel palette;
    LetterTips(palette, {"ab"}, 2);
    tip::TipMatrixView view;
    Surface surface(5, 3);
    const ql::Rect destination{0, 0, 5, 3};
    const ql::Rect source{0, 0, 4, 2};
    const ql::Rect noWidth{1, 0, 1, 2};
    const ql::Rect noHeight{0, 1, 4, 1};
    // In order, these draws lack a source width, a source height, a model, a destination, a
    // source, surface pixels and a surface. None may write a pixel.
    view.Draw(surface.Get(), &destination, &palette, &noWidth, 255);
    view.Draw(surface.Get(), &destination, &palette, &noHeight, 255);
    view.Draw(surface.Get(), &destination, nullptr, &source, 255);
    view.Draw(surface.Get(), nullptr, &palette, &source, 255);
    view.Draw(surface.Get(), &destination, &palette, nullptr, 255);
    ql::DrawSurface empty;
    view.Draw(&empty, &destination, &palette, &source, 255);
    view.Draw(nullptr, &destination, &palette, &source, 255);
    EXPECT_EQ(surface.Letters(), (Rows{".....", ".....", "....."}));
    EXPECT_TRUE(surface.FrameUntouched());
}

// A record may hold a picture of any size; it is scaled onto its tip, and
// one with no pixels draws nothing. Cell (0, 0) holds a 0 x 0 picture, cell
// (1, 0) one of 0 x 2 and cell (2, 0) one pixel of 'a'.
TEST(TipViewDraw, PicturesReadAtOtherSizesAreScaledOntoTheTip)
{
    tip::TipCanvasModel canvas;
    ObjectTable table{&canvas};
    // The byte string is read through the object table, and ASSERT_TRUE stops the test if the load
    // fails, since the checks below would then be meaningless.
    const LoadResult read = Load(canvas,
                                 Hex("03000000 01000000 02000000 02000000"
                                     "02000000 00000000 00000000 00000000 00 00000000 00000000 00000000"
                                     "02000000 00000000 00000000 00000000 04 00000000 00000000 02000000"
                                     "02000000 00000000 00000000 00000000 0F 00000000 01000000 01000000 105090FF"),
                                 table);
    ASSERT_TRUE(read.read);
    Surface surface(7, 3);
    DrawWhole(surface.Get(), canvas);
    // Only cell (2, 0) has pixels, so its one pixel is scaled up to fill the 2 x 2 tip at x 4 and
    // 5. The two cells with empty pictures leave x 0 to 3 untouched.
    EXPECT_EQ(surface.Letters(), (Rows{"....aa.", "....aa.", "......."}));
    EXPECT_TRUE(surface.FrameUntouched());
    Image image(6, 2);
    // Render into a 6 x 2 image, the canvas size without the grown pixel, gives the same letters.
    canvas.Render(image.Get());
    EXPECT_EQ(image.Letters(), (Rows{"....aa", "....aa"}));
}

// Rectangles given right to left or bottom to top scale by a negative
// factor; whatever that lays down stays on the surface.
TEST(TipViewDraw, ReversedRectanglesStayOnTheSurface)
{
    tip::TipPaletteModel palette;
    LetterTips(palette, {"ab", "cd"}, 2);
    tip::TipMatrixView view;
    Surface surface(6, 6);
    const ql::Rect forward{0, 0, 5, 5};
    const ql::Rect reversed{9, 9, -4, -4};
    const ql::Rect source{0, 0, 4, 4};
    const ql::Rect reversedSource{4, 4, 0, 0};
    // Reversed destination, reversed source and both together are drawn in turn. Only the frame is
    // checked, since the pixels they lay down are not pinned.
    view.Draw(surface.Get(), &reversed, &palette, &source, 255);
    view.Draw(surface.Get(), &forward, &palette, &reversedSource, 255);
    view.Draw(surface.Get(), &reversed, &palette, &reversedSource, 255);
    tip::TipCanvasModel canvas;
    Configure(canvas, 2, 2, 2, 2);
    matrix::MatrixMask mask;
    mask.FitToModel(&canvas);
    mask.SelectAll(&canvas, true);
    // The selection outline with both rectangles reversed must also stay inside the surface.
    view.DrawSelection(surface.Get(), &reversed, &canvas, &mask, &reversedSource, 0x80FF0000);
    EXPECT_TRUE(surface.FrameUntouched());
}

}  // namespace
}  // namespace tip_test
