#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TipTestSupport.h"

namespace tip_test {
namespace {

// A palette of two 3 x 2 tips: (0, 0) is "ghi/jkl", (1, 0) is "abc/def".
// The canvas beside it has the same tip size.
struct PaletteAndCanvas {
    PaletteAndCanvas(int canvasColumns = 2, int canvasRows = 1)
    {
        Import(palette, 2, 1, 3, 2, {"ghiabc", "jkldef"});
        Configure(canvas, canvasColumns, canvasRows, 3, 2);
    }

    void Place(int column, int row, tip::TipMatrixCell cell) { Store(canvas, column, row, cell); }

    // The canvas drawn whole at scale 1 onto an 8 x 4 surface.
    Rows Drawn()
    {
        Surface surface(8, 4);
        DrawWhole(surface.Get(), canvas);
        EXPECT_TRUE(surface.FrameUntouched());
        return surface.Letters();
    }

    // The canvas rendered onto a 7 x 3 image.
    Rows Rendered()
    {
        Image image(7, 3);
        canvas.Render(image.Get());
        return image.Letters();
    }

    tip::TipPaletteModel palette;
    tip::TipCanvasModel canvas;
};

// ---- Every orientation of a reference ----

struct OrientationCase {
    const char* name;
    bool mirror;
    bool flip;
    int rotation;
    Rows tip;  // what the 3 x 2 tip "abc/def" looks like on the surface
};

void PrintTo(const OrientationCase& c, std::ostream* out) { *out << c.name; }

class ReferenceOrientation : public ::testing::TestWithParam<OrientationCase> {};

// The reference sits in canvas cell (1, 0), so its tip covers pixels 3 to 5
// of rows 0 and 1; cell (0, 0) is empty. Turned tips are laid onto the 3 x 2
// cell as they are, squeezed along one axis and stretched along the other:
// one quarter turn counter-clockwise puts the right column "cf", stretched
// to "ccf", along the first row.
TEST_P(ReferenceOrientation, DrawsAndRendersTheTipTurnedAndMirrored)
{
    const OrientationCase& c = GetParam();
    PaletteAndCanvas layers;
    layers.Place(1, 0, Reference(&layers.palette, 1, 0, c.mirror, c.flip, c.rotation));
    EXPECT_EQ(layers.Drawn(), (Rows{"..." + c.tip[0] + "..", "..." + c.tip[1] + "..", "........", "........"}));
    EXPECT_EQ(layers.Rendered(), (Rows{"..." + c.tip[0] + ".", "..." + c.tip[1] + ".", "......."}));
}

const OrientationCase kOrientations[] = {
    {"Upright", false, false, 0, {"abc", "def"}},
    {"Mirrored", true, false, 0, {"cba", "fed"}},
    {"Flipped", false, true, 0, {"def", "abc"}},
    {"MirroredFlipped", true, true, 0, {"fed", "cba"}},
    {"QuarterTurn", false, false, 1, {"ccf", "bbe"}},
    {"QuarterTurnMirrored", true, false, 1, {"ffc", "eeb"}},
    {"QuarterTurnFlipped", false, true, 1, {"aad", "bbe"}},
    {"QuarterTurnMirroredFlipped", true, true, 1, {"dda", "eeb"}},
    {"HalfTurn", false, false, 2, {"fed", "cba"}},
    {"HalfTurnMirrored", true, false, 2, {"def", "abc"}},
    {"HalfTurnFlipped", false, true, 2, {"cba", "fed"}},
    {"HalfTurnMirroredFlipped", true, true, 2, {"abc", "def"}},
    {"ThreeQuarterTurns", false, false, 3, {"dda", "eeb"}},
    {"ThreeQuarterTurnsMirrored", true, false, 3, {"aad", "bbe"}},
    {"ThreeQuarterTurnsFlipped", false, true, 3, {"ffc", "eeb"}},
    {"ThreeQuarterTurnsMirroredFlipped", true, true, 3, {"ccf", "bbe"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ReferenceOrientation, ::testing::ValuesIn(kOrientations),
                         [](const ::testing::TestParamInfo<OrientationCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Chains of references ----

// Canvas cell (0, 0) refers to cell (0, 0) of a second canvas, which refers
// to palette tip (1, 0); the orientations of both steps add up.
struct ChainCase {
    const char* name;
    bool firstMirror;
    int firstRotation;
    bool secondMirror;
    int secondRotation;
    Rows tip;
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class ReferenceChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ReferenceChain, AddsTheOrientationsOfEveryStep)
{
    const ChainCase& c = GetParam();
    PaletteAndCanvas layers(1, 1);
    tip::TipCanvasModel middle;
    Configure(middle, 1, 1, 3, 2);
    auto second = Reference(&layers.palette, 1, 0, c.secondMirror, false, c.secondRotation);
    Store(middle, 0, 0, second);
    layers.Place(0, 0, Reference(&middle, 0, 0, c.firstMirror, false, c.firstRotation));
    EXPECT_EQ(layers.Drawn(), (Rows{c.tip[0] + ".....", c.tip[1] + ".....", "........", "........"}));
    EXPECT_EQ(layers.Rendered(), (Rows{c.tip[0] + "....", c.tip[1] + "....", "......."}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReferenceChain,
    ::testing::Values(ChainCase{"MirrorOfAMirrorIsUpright", true, 0, true, 0, {"abc", "def"}},
                      ChainCase{"MirrorOfAnUprightIsMirrored", true, 0, false, 0, {"cba", "fed"}},
                      ChainCase{"ThreeAndTwoTurnsAreOneTurn", false, 3, false, 2, {"ccf", "bbe"}},
                      ChainCase{"TwoAndThreeTurnsAreOneTurn", false, 2, false, 3, {"ccf", "bbe"}},
                      ChainCase{"TwoHalfTurnsAreNone", false, 2, false, 2, {"abc", "def"}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

struct NowhereCase {
    const char* name;
    uint32_t column;
    uint32_t row;
};

void PrintTo(const NowhereCase& c, std::ostream* out) { *out << c.name; }

class ReferenceOutsideTheGrid : public ::testing::TestWithParam<NowhereCase> {};

TEST_P(ReferenceOutsideTheGrid, DrawsAndRendersNothing)
{
    const NowhereCase& c = GetParam();
    PaletteAndCanvas layers;
    layers.Place(0, 0, Reference(&layers.palette, c.column, c.row));
    layers.Place(1, 0, Reference(&layers.palette, 1, 0, true));
    EXPECT_FALSE(tip::Resolve(RecordAt(layers.canvas, 0, 0)).has_value());
    // Only the sound reference beside it shows.
    EXPECT_EQ(layers.Drawn(), (Rows{"...cba..", "...fed..", "........", "........"}));
    EXPECT_EQ(layers.Rendered(), (Rows{"...cba.", "...fed.", "......."}));
}

INSTANTIATE_TEST_SUITE_P(Table, ReferenceOutsideTheGrid,
                         ::testing::Values(NowhereCase{"OneColumnPastTheEnd", 2, 0},
                                           NowhereCase{"OneRowPastTheEnd", 0, 1},
                                           NowhereCase{"LargestColumn", 0xFFFFFFFF, 0},
                                           NowhereCase{"LargestRow", 1, 0x80000000}),
                         [](const ::testing::TestParamInfo<NowhereCase>& info) {
                             return std::string(info.param.name);
                         });

// Chains are followed for 64 references and no further: a chain of 65 can
// only come from a damaged file.
struct LengthCase {
    const char* name;
    int references;
    bool drawn;
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class ReferenceChainLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReferenceChainLength, EndsAfterTheLongestChain)
{
    const LengthCase& c = GetParam();
    tip::TipPaletteModel palette;
    Import(palette, 2, 1, 3, 2, {"ghiabc", "jkldef"});
    // canvases[i] refers to canvases[i + 1]; the last one to the palette.
    std::vector<std::unique_ptr<tip::TipCanvasModel>> canvases;
    for (int i = 0; i < c.references; ++i) {
        canvases.push_back(std::make_unique<tip::TipCanvasModel>());
        Configure(*canvases.back(), 1, 1, 3, 2);
    }
    for (int i = 0; i < c.references; ++i) {
        tip::TipMatrixModel* next = i + 1 < c.references ? static_cast<tip::TipMatrixModel*>(canvases[i + 1].get())
                                                         : &palette;
        auto reference = Reference(next, next == &palette ? 1 : 0, 0);
        Store(*canvases[i], 0, 0, reference);
    }
    Image image(3, 2);
    canvases.front()->Render(image.Get());
    EXPECT_EQ(image.Letters(), c.drawn ? (Rows{"abc", "def"}) : (Rows{"...", "..."}));
    EXPECT_EQ(tip::Resolve(RecordAt(*canvases.front(), 0, 0)).has_value(), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Table, ReferenceChainLength,
                         ::testing::Values(LengthCase{"OneReference", 1, true},
                                           LengthCase{"SixtyFourReferences", 64, true},
                                           LengthCase{"SixtyFiveReferences", 65, false}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) {
                             return std::string(info.param.name);
                         });

// Two canvases whose records, as a damaged file holds them, refer to each
// other: drawing and rendering end and show nothing.
TEST(ReferenceLoop, ReadFromRecordsEndsAndDrawsNothing)
{
    tip::TipCanvasModel first;
    tip::TipCanvasModel second;
    ObjectTable table{&first, &second};
    // One 3 x 2 tip each; the only cell refers to cell (0, 0) of the other
    // canvas (object 2 from the first, object 1 from the second).
    const char* kHead = "01000000 01000000 03000000 02000000";
    ASSERT_TRUE(Load(first, Hex(std::string(kHead) + "01000000 02000000 00000000 00000000 00 00000000"), table).read);
    ASSERT_TRUE(Load(second, Hex(std::string(kHead) + "01000000 01000000 00000000 00000000 04 00000000"), table).read);
    ASSERT_EQ(RecordAt(first, 0, 0).owner, &second);
    ASSERT_EQ(RecordAt(second, 0, 0).owner, &first);

    EXPECT_FALSE(tip::Resolve(RecordAt(first, 0, 0)).has_value());
    Surface surface(4, 3);
    DrawWhole(surface.Get(), first);
    EXPECT_EQ(surface.Letters(), (Rows{"....", "....", "...."}));
    Image image(3, 2);
    second.Render(image.Get());
    EXPECT_EQ(image.Letters(), (Rows{"...", "..."}));
}

// ---- Picture tips turned in place ----

tip::TipMatrixCell Turned(const Rows& picture, int from, int to)
{
    tip::TipMatrixCell cell = PictureCell(picture);
    cell.record.rotation = static_cast<uint8_t>(from);
    cell.SetRotation(to);
    return cell;
}

struct TurnCase {
    const char* name;
    Rows picture;
    int from;
    int to;
    Rows expected;
};

void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

class PictureRotation : public ::testing::TestWithParam<TurnCase> {};

// Raising the rotation by one turns the pixels a quarter turn clockwise. A
// picture keeps its size: what the turned picture does not cover keeps its
// old pixels.
TEST_P(PictureRotation, TurnsThePixelsInPlace)
{
    const TurnCase& c = GetParam();
    const tip::TipMatrixCell cell = Turned(c.picture, c.from, c.to);
    EXPECT_EQ(LettersOf(*cell.record.picture), c.expected);
    EXPECT_EQ(cell.record.rotation, c.to % 4);
}

const TurnCase kTurns[] = {
    {"SquareQuarterTurnClockwise", {"abc", "def", "ghi"}, 0, 1, {"gda", "heb", "ifc"}},
    {"SquareHalfTurn", {"abc", "def", "ghi"}, 0, 2, {"ihg", "fed", "cba"}},
    {"SquareQuarterTurnCounterClockwise", {"abc", "def", "ghi"}, 0, 3, {"cfi", "beh", "adg"}},
    {"SquareSameRotationAgain", {"abc", "def", "ghi"}, 1, 1, {"abc", "def", "ghi"}},
    {"SquareBackFromOne", {"gda", "heb", "ifc"}, 1, 0, {"abc", "def", "ghi"}},
    {"SquareFromThreeToZero", {"abc", "def", "ghi"}, 3, 0, {"gda", "heb", "ifc"}},
    {"WideQuarterTurnClockwise", {"ab"}, 0, 1, {"ab"}},
    {"WideHalfTurn", {"ab"}, 0, 2, {"ba"}},
    {"WideQuarterTurnCounterClockwise", {"ab"}, 0, 3, {"bb"}},
    {"TallQuarterTurnClockwise", {"a", "b"}, 0, 1, {"b", "b"}},
    {"TallQuarterTurnCounterClockwise", {"a", "b"}, 0, 3, {"a", "b"}},
    {"WideThreeByTwoQuarterTurnClockwise", {"abc", "def"}, 0, 1, {"dac", "ebf"}},
};

INSTANTIATE_TEST_SUITE_P(Table, PictureRotation, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(PictureRotation, SettingTheSameRotationTwiceTurnsOnce)
{
    tip::TipMatrixCell cell = PictureCell({"ab", "cd"});
    cell.SetRotation(1);
    cell.SetRotation(1);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"ca", "db"}));
    EXPECT_EQ(cell.GetRotation(), 1);
    // Rotation 5 is rotation 1, and -1 is 3.
    cell.SetRotation(5);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"ca", "db"}));
    cell.SetRotation(-1);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"bd", "ac"}));
    EXPECT_EQ(cell.GetRotation(), 3);
}

TEST(PictureRotation, WidePictureKeepsItsSize)
{
    const tip::TipMatrixCell cell = Turned({"ab"}, 0, 1);
    EXPECT_EQ(cell.record.picture->Width(), 2);
    EXPECT_EQ(cell.record.picture->Height(), 1);
}

TEST(PictureMirrorAndFlip, MirrorReversesEveryRowAndFlipTheRowOrder)
{
    tip::TipMatrixCell cell = PictureCell({"abc", "def", "ghi"});
    cell.SetMirror(true);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"cba", "fed", "ihg"}));
    EXPECT_TRUE(cell.IsMirrored());
    cell.SetMirror(true);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"cba", "fed", "ihg"}));
    cell.SetFlip(true);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"ihg", "fed", "cba"}));
    EXPECT_TRUE(cell.IsFlipped());
    cell.SetFlip(true);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"ihg", "fed", "cba"}));
    cell.SetMirror(false);
    cell.SetFlip(false);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"abc", "def", "ghi"}));
    EXPECT_FALSE(cell.IsMirrored());
    EXPECT_FALSE(cell.IsFlipped());
}

TEST(PictureMirrorAndFlip, FlipOfAnEvenHeightSwapsEveryRow)
{
    tip::TipMatrixCell cell = PictureCell({"ab", "cd", "ef", "gh"});
    cell.SetFlip(true);
    EXPECT_EQ(LettersOf(*cell.record.picture), (Rows{"gh", "ef", "cd", "ab"}));
}

// A reference keeps its orientation as flags; the palette's picture stays.
TEST(ReferenceOrientationFlags, ChangeOnlyTheReference)
{
    PaletteAndCanvas layers;
    layers.Place(0, 0, Reference(&layers.palette, 1, 0));
    tip::TipMatrixCell cell = CellAt(layers.canvas, 0, 0);
    cell.SetMirror(true);
    cell.SetFlip(true);
    cell.SetRotation(6);
    EXPECT_TRUE(cell.IsMirrored());
    EXPECT_TRUE(cell.IsFlipped());
    EXPECT_EQ(cell.GetRotation(), 2);
    EXPECT_EQ(cell.record.kind, tip::kReferenceTip);
    EXPECT_EQ(cell.record.picture, nullptr);
    EXPECT_EQ(PictureLettersAt(layers.palette, 1, 0), (Rows{"abc", "def"}));
    // The canvas holds what it held until the cell is stored.
    EXPECT_FALSE(RecordAt(layers.canvas, 0, 0).mirror);
    Store(layers.canvas, 0, 0, cell);
    EXPECT_TRUE(RecordAt(layers.canvas, 0, 0).mirror);
    EXPECT_EQ(PictureLettersAt(layers.palette, 1, 0), (Rows{"abc", "def"}));
}

TEST(ReferenceOrientationFlags, EmptyCellKeepsNone)
{
    tip::TipMatrixCell cell;
    cell.SetMirror(true);
    cell.SetFlip(true);
    cell.SetRotation(1);
    EXPECT_FALSE(cell.IsMirrored());
    EXPECT_FALSE(cell.IsFlipped());
    EXPECT_EQ(cell.GetRotation(), 0);
}

}  // namespace
}  // namespace tip_test
