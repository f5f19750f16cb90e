/*
 * Tests the tip matrix models: a palette whose tips are pictures it owns, cut from an image, and a
 * canvas whose cells refer to palette tips by position, together with the layers built on them.
 * Helpers from TipTestSupport build small grids whose pixels read back as letters, so a tip or a
 * whole grid can be compared as text. Table-driven suites cover how storing a cell chooses between
 * keeping, clearing and storing by coverage and opacity, how cells compare, how sizes are bounded,
 * how a canvas follows destroyed and replaced palettes, and how copies, merges and crops treat
 * pictures and references.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "MatrixMask.h"
#include "TipLayerManager.h"
#include "TipTestSupport.h"

namespace tip_test {
namespace {

// INT_MAX, the result the comparison table expects from Compare when two cells are not the same
// tip.
constexpr int kUnlike = 2147483647;

// A palette whose tip (c, r) is the letter of "abc/def/..." at (c, r).
void LetterPalette(tip::TipPaletteModel& palette, const Rows& letters)
{
    // Columns come from the length of the first row and rows from the number of rows, with 1 by 1
    // pixel tips, so each tip is exactly one letter.
    Import(palette, static_cast<int>(letters[0].size()), static_cast<int>(letters.size()), 1, 1, letters);
}

// Each position's picture as its first pixel's letter, '.' for positions
// that hold no picture.
Rows TipLetters(tip::TipMatrixModel& model)
{
    // Grid size comes from the model itself, so a grid resized to 0 by 0 gives no rows.
    ql::Point size{0, 0};
    model.GetGridSize(&size);
    Rows rows;
    for (int row = 0; row < size.y; ++row) {
        std::string line;
        for (int column = 0; column < size.x; ++column) {
            const tip::TipRecord& record = RecordAt(model, column, row);
            // Only picture records are read, through the first letter of the picture's first row;
            // references and empty records both show as '.'.
            line += record.kind == tip::kPictureTip ? LettersOf(*record.picture)[0][0] : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

// ---- Storing cells ----

enum class Given { Empty, Picture, MirroredReference, ReferenceOutsideItsGrid };

// The final return is reached only for a value outside the four enumerators.
const char* NameOf(Given given)
{
    switch (given) {
    case Given::Empty:
        return "an empty cell";
    case Given::Picture:
        return "a picture";
    case Given::MirroredReference:
        return "a mirrored reference";
    case Given::ReferenceOutsideItsGrid:
        return "a reference outside its grid";
    }
    return "";
}

// Kept: the target tip is unchanged. Cleared: it becomes an empty record. Stored: it holds the new
// content.
enum class Outcome { Kept, Cleared, Stored };

// One row of the storing table: the cell offered, the coverage and opacity passed to Store, and
// the outcome expected at the target tip.
struct SetCellCase {
    const char* name;
    int coverage;
    int opacity;
    Given given;
    Outcome outcome;
};

void PrintTo(const SetCellCase& c, std::ostream* out)
{
    *out << NameOf(c.given) << " at coverage " << c.coverage << " and opacity " << c.opacity;
}

// Uses the case's name as the gtest name, so names must stay unique and made of letters, digits
// and underscores.
std::string NameOfCase(const ::testing::TestParamInfo<SetCellCase>& info) { return info.param.name; }

// A palette of two 3 x 2 tips, (0, 0) "ghi/jkl" and (1, 0) "abc/def", and a
// second palette whose one tip is "mno/pqr"; cells to store come from the
// second palette.
struct TwoPalettes {
    TwoPalettes()
    {
        Import(target, 2, 1, 3, 2, {"ghiabc", "jkldef"});
        Import(source, 1, 1, 3, 2, {"mno", "pqr"});
    }

    // MirroredReference points at source tip (0, 0) with mirror set, flip clear and rotation 0;
    // ReferenceOutsideItsGrid names column 1 of a one-column source, which resolves to no picture.
    tip::TipMatrixCell Cell(Given given)
    {
        switch (given) {
        case Given::Empty:
            return tip::TipMatrixCell();
        case Given::Picture:
            return CellAt(source, 0, 0);
        case Given::MirroredReference:
            return Reference(&source, 0, 0, true, false, 0);
        case Given::ReferenceOutsideItsGrid:
            return Reference(&source, 1, 0);
        }
        return tip::TipMatrixCell();
    }

    tip::TipPaletteModel target;
    tip::TipPaletteModel source;
};

class PaletteSetCell : public ::testing::TestWithParam<SetCellCase> {};

// Stored into tip (1, 0), which holds "abc/def". A palette stores pictures
// only: what the cell finally shows, owned by the palette at the position it
// is stored at, with the picture's own orientation and not the reference's.
TEST_P(PaletteSetCell, StoresTheResolvedPictureAsItsOwn)
{
    // Each case starts from fresh palettes, so one case's store cannot leak into the next.
    const SetCellCase& c = GetParam();
    TwoPalettes palettes;
    tip::TipMatrixCell cell = palettes.Cell(c.given);
    Store(palettes.target, 1, 0, cell, c.coverage, c.opacity);

    // Taken after the store; every outcome below reads tip (1, 0) through this record.
    const tip::TipRecord& record = RecordAt(palettes.target, 1, 0);
    switch (c.outcome) {
    case Outcome::Kept:
        EXPECT_EQ(PictureLettersAt(palettes.target, 1, 0), (Rows{"abc", "def"}));
        break;
    case Outcome::Cleared:
        EXPECT_EQ(record.kind, tip::kEmptyTip);
        EXPECT_EQ(record.owner, nullptr);
        EXPECT_EQ(record.picture, nullptr);
        break;
    case Outcome::Stored:
        EXPECT_EQ(PictureLettersAt(palettes.target, 1, 0), (Rows{"mno", "pqr"}));
        EXPECT_EQ(record.owner, &palettes.target);
        EXPECT_EQ(record.column, 1u);
        EXPECT_EQ(record.row, 0u);
        EXPECT_FALSE(record.mirror);
        break;
    }
    // Whatever the outcome, the target's other tip and the source palette must be left untouched.
    EXPECT_EQ(PictureLettersAt(palettes.target, 0, 0), (Rows{"ghi", "jkl"}));
    EXPECT_EQ(PictureLettersAt(palettes.source, 0, 0), (Rows{"mno", "pqr"}));
}

// For a palette: opacity 0 with coverage 0 clears, and opacity 0 with any coverage keeps; any
// opacity from 1 stores the resolved picture whatever the coverage; at full opacity an empty cell
// or a reference that resolves to nothing keeps the tip.
INSTANTIATE_TEST_SUITE_P(
    Table, PaletteSetCell,
    ::testing::Values(SetCellCase{"NoCoverageNoOpacityClears", 0, 0, Given::Picture, Outcome::Cleared},
                      SetCellCase{"EmptyCellAtNoCoverageNoOpacityClears", 0, 0, Given::Empty, Outcome::Cleared},
                      SetCellCase{"ReferenceAtNoCoverageNoOpacityClears", 0, 0, Given::MirroredReference,
                                  Outcome::Cleared},
                      SetCellCase{"FullCoverageNoOpacityKeeps", 255, 0, Given::Picture, Outcome::Kept},
                      SetCellCase{"SomeCoverageNoOpacityKeeps", 128, 0, Given::Empty, Outcome::Kept},
                      SetCellCase{"PictureIsCopied", 255, 255, Given::Picture, Outcome::Stored},
                      SetCellCase{"PictureIsCopiedWhateverTheCoverage", 0, 255, Given::Picture, Outcome::Stored},
                      SetCellCase{"PictureIsCopiedAtTheLeastOpacity", 255, 1, Given::Picture, Outcome::Stored},
                      SetCellCase{"MirroredReferenceStoresThePictureUnmirrored", 255, 255,
                                  Given::MirroredReference, Outcome::Stored},
                      SetCellCase{"EmptyCellKeeps", 255, 255, Given::Empty, Outcome::Kept},
                      SetCellCase{"ReferenceOutsideItsGridKeeps", 255, 255, Given::ReferenceOutsideItsGrid,
                                  Outcome::Kept}),
    NameOfCase);

// The picture's own flags travel with it; the chain's do not.
TEST(PaletteSetCell, KeepsThePicturesOwnOrientation)
{
    TwoPalettes palettes;
    // The source picture is flipped first, so reading it back gives its rows swapped, "pqr" above
    // "mno".
    tip::TipMatrixCell flipped = CellAt(palettes.source, 0, 0);
    flipped.SetFlip(true);
    Store(palettes.source, 0, 0, flipped);
    ASSERT_EQ(PictureLettersAt(palettes.source, 0, 0), (Rows{"pqr", "mno"}));

    // The reference adds mirror and rotation 3 over the already flipped picture.
    tip::TipMatrixCell reference = Reference(&palettes.source, 0, 0, true, false, 3);
    Store(palettes.target, 0, 0, reference);
    const tip::TipRecord& record = RecordAt(palettes.target, 0, 0);
    // The stored copy keeps the picture's own flip, while the reference's mirror and rotation are
    // dropped.
    EXPECT_EQ(PictureLettersAt(palettes.target, 0, 0), (Rows{"pqr", "mno"}));
    EXPECT_TRUE(record.flip);
    EXPECT_FALSE(record.mirror);
    EXPECT_EQ(record.rotation, 0);
}

// Storing a palette's own tip elsewhere in it copies it.
TEST(PaletteSetCell, CopiesATipWithinThePalette)
{
    // Column 1's picture is stored at column 0 of the same palette.
    TwoPalettes palettes;
    tip::TipMatrixCell cell = CellAt(palettes.target, 1, 0);
    Store(palettes.target, 0, 0, cell);
    EXPECT_EQ(PictureLettersAt(palettes.target, 0, 0), (Rows{"abc", "def"}));
    EXPECT_EQ(RecordAt(palettes.target, 0, 0).column, 0u);
    // Different picture pointers show the new tip holds its own copy, and its record is rewritten
    // to column 0.
    EXPECT_NE(RecordAt(palettes.target, 0, 0).picture, RecordAt(palettes.target, 1, 0).picture);
}

// IndexedPicture is a bare record of kind kIndexedTip with no owner or picture behind it.
enum class CanvasGiven { Empty, Picture, OrientedReference, IndexedPicture };
// Kept leaves the reference to palette tip (0, 0); PlainReference and OrientedReference both point
// at tip (1, 0), with or without orientation.
enum class CanvasOutcome { Kept, Cleared, PlainReference, OrientedReference };

// One row of the canvas storing table, read the same way as SetCellCase.
struct CanvasCase {
    const char* name;
    int coverage;
    int opacity;
    CanvasGiven given;
    CanvasOutcome outcome;
};

void PrintTo(const CanvasCase& c, std::ostream* out)
{
    *out << c.name << " (coverage " << c.coverage << ", opacity " << c.opacity << ")";
}

class CanvasSetCell : public ::testing::TestWithParam<CanvasCase> {};

// Stored into canvas cell (0, 0), which refers to palette tip (0, 0). The
// picture offered is palette tip (1, 0), flipped in the palette: the canvas
// refers to it without orientation of its own.
TEST_P(CanvasSetCell, StoresReferences)
{
    const CanvasCase& c = GetParam();
    tip::TipPaletteModel palette;
    Import(palette, 2, 1, 3, 2, {"ghiabc", "jkldef"});
    // The palette's tip (1, 0) is flipped in the palette itself, so a canvas that stores no
    // orientation of its own shows that the palette's flip is not copied into the reference.
    tip::TipMatrixCell flipped = CellAt(palette, 1, 0);
    flipped.SetFlip(true);
    Store(palette, 1, 0, flipped);
    tip::TipCanvasModel canvas;
    Configure(canvas, 1, 1, 3, 2);
    // The canvas cell starts as a reference to palette tip (0, 0), which is what a Kept outcome
    // must still show.
    tip::TipMatrixCell before = Reference(&palette, 0, 0);
    Store(canvas, 0, 0, before);

    tip::TipMatrixCell cell;
    if (c.given == CanvasGiven::Picture)
        cell = CellAt(palette, 1, 0);
    else if (c.given == CanvasGiven::OrientedReference)
        cell = Reference(&palette, 1, 0, true, true, 2);
    else if (c.given == CanvasGiven::IndexedPicture)
        cell.record.SetKind(tip::kIndexedTip);
    Store(canvas, 0, 0, cell, c.coverage, c.opacity);

    const tip::TipRecord& record = RecordAt(canvas, 0, 0);
    if (c.outcome == CanvasOutcome::Cleared) {
        EXPECT_EQ(record.kind, tip::kEmptyTip);
        EXPECT_EQ(record.owner, nullptr);
        // The cleared cell was the canvas's only reference to the palette, so the palette must no
        // longer count as referred to.
        EXPECT_FALSE(canvas.GetMatrix()->RefersTo(&palette));
        return;
    }
    EXPECT_EQ(record.kind, tip::kReferenceTip);
    EXPECT_EQ(record.owner, &palette);
    EXPECT_EQ(record.picture, nullptr);
    // Kept still names column 0; every stored outcome names column 1, the tip offered.
    EXPECT_EQ(record.column, c.outcome == CanvasOutcome::Kept ? 0u : 1u);
    EXPECT_EQ(record.row, 0u);
    const bool oriented = c.outcome == CanvasOutcome::OrientedReference;
    // A plain reference carries no orientation even though the palette's picture is flipped; an
    // oriented one carries mirror, flip and rotation 2 from the reference offered.
    EXPECT_EQ(record.mirror, oriented);
    EXPECT_EQ(record.flip, oriented);
    EXPECT_EQ(record.rotation, oriented ? 2 : 0);
    EXPECT_TRUE(canvas.GetMatrix()->RefersTo(&palette));
}

// Unlike a palette, a canvas clears at opacity 0 unless coverage is exactly 255: 254 already
// clears. A picture becomes a plain reference from opacity 128 even with coverage 0, and an
// indexed record is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasSetCell,
    ::testing::Values(
        CanvasCase{"FullCoverageNoOpacityKeeps", 255, 0, CanvasGiven::Picture, CanvasOutcome::Kept},
        CanvasCase{"AlmostFullCoverageNoOpacityClears", 254, 0, CanvasGiven::Picture, CanvasOutcome::Cleared},
        CanvasCase{"NoCoverageNoOpacityClears", 0, 0, CanvasGiven::Empty, CanvasOutcome::Cleared},
        CanvasCase{"ReferenceAtNoOpacityClears", 0, 0, CanvasGiven::OrientedReference, CanvasOutcome::Cleared},
        CanvasCase{"PictureBecomesAReference", 255, 255, CanvasGiven::Picture, CanvasOutcome::PlainReference},
        CanvasCase{"PictureBecomesAReferenceWhateverTheCoverage", 0, 128, CanvasGiven::Picture,
                   CanvasOutcome::PlainReference},
        CanvasCase{"ReferenceIsStoredWithItsOrientation", 255, 255, CanvasGiven::OrientedReference,
                   CanvasOutcome::OrientedReference},
        CanvasCase{"EmptyCellKeeps", 255, 255, CanvasGiven::Empty, CanvasOutcome::Kept},
        CanvasCase{"IndexedPictureKeeps", 255, 255, CanvasGiven::IndexedPicture, CanvasOutcome::Kept}),
    [](const ::testing::TestParamInfo<CanvasCase>& info) { return std::string(info.param.name); });

// A tip read from a palette and stored into a canvas is remembered by where
// it is, so a later change of the palette's tip shows through the canvas.
TEST(CanvasSetCell, RefersToThePaletteTipNotItsPixels)
{
    tip::TipPaletteModel palette;
    // A 4 by 3 palette of 1-pixel tips; tip (3, 2) is the letter 'l'.
    Import(palette, 4, 3, 1, 1, {"abcd", "efgh", "ijkl"});
    tip::TipCanvasModel canvas;
    Configure(canvas, 2, 1, 1, 1);
    tip::TipMatrixCell cell = CellAt(palette, 3, 2);
    Store(canvas, 0, 0, cell);
    const tip::TipRecord& record = RecordAt(canvas, 0, 0);
    EXPECT_EQ(record.kind, tip::kReferenceTip);
    EXPECT_EQ(record.owner, &palette);
    EXPECT_EQ(record.column, 3u);
    EXPECT_EQ(record.row, 2u);
    EXPECT_FALSE(record.mirror);
    EXPECT_FALSE(record.flip);
    EXPECT_EQ(record.rotation, 0);
    // Renders the canvas's two cells into a 2 by 1 picture; the empty second cell reads '.'.
    Image before(2, 1);
    canvas.Render(before.Get());
    EXPECT_EQ(before.Letters(), (Rows{"l."}));

    // Importing a new picture overwrites the palette's pixels in place, so tip (3, 2) becomes 'x'
    // and the canvas shows it without being stored again.
    Image changed({"mnop", "qrst", "uvwx"});
    palette.ImportImage(changed.Get());
    Image after(2, 1);
    canvas.Render(after.Get());
    EXPECT_EQ(after.Letters(), (Rows{"x."}));
}

// ---- Cutting a picture into tips ----

// Pixel column x of the 40 x 20 picture is letter x of "a..zA..N".
Rows FortyByTwenty()
{
    // Forty distinct letters, one per pixel column, repeated on all 20 rows.
    const std::string columns = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    return Rows(20, columns);
}

TEST(PaletteImportImage, CopiesWhatTheTipCoversOfThePicture)
{
    tip::TipPaletteModel palette;
    // Every tip starts as 16 x 16 pixels of '#'.
    Import(palette, 3, 1, 16, 16, Rows(16, std::string(48, '#')));
    Image picture(FortyByTwenty());
    palette.ImportImage(picture.Get());

    // Each 16-pixel tip takes the next 16 picture columns: tip 0 columns 0 to 15, tip 1 columns 16
    // to 31, "q" through "F".
    EXPECT_EQ(PictureLettersAt(palette, 0, 0), Rows(16, "abcdefghijklmnop"));
    EXPECT_EQ(PictureLettersAt(palette, 1, 0), Rows(16, "qrstuvwxyzABCDEF"));
    // Only columns 32 to 39 lie inside the picture; the rest stay as they were.
    EXPECT_EQ(PictureLettersAt(palette, 2, 0), Rows(16, "GHIJKLMN########"));
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(RecordAt(palette, column, 0).owner, &palette);
        EXPECT_EQ(RecordAt(palette, column, 0).column, static_cast<uint32_t>(column));
        EXPECT_EQ(RecordAt(palette, column, 0).row, 0u);
    }
}

// A tip below the picture keeps its pixels; a tip half inside gets the rows
// the picture has.
TEST(PaletteImportImage, TipsBeyondThePictureKeepTheirPixels)
{
    // A 2 by 3 grid of 2 by 2 tips covers 4 by 6 pixels; the picture is only 4 by 3. Tip (1, 1)
    // covers pixel rows 2 and 3, of which only row 2, "kl", exists; tip (1, 2) covers rows 4 and
    // 5, all outside.
    tip::TipPaletteModel palette;
    Import(palette, 2, 3, 2, 2, Rows(6, "####"));
    palette.ImportImage(Image({"abcd", "efgh", "ijkl"}).Get());
    EXPECT_EQ(PictureLettersAt(palette, 0, 0), (Rows{"ab", "ef"}));
    EXPECT_EQ(PictureLettersAt(palette, 1, 1), (Rows{"kl", "##"}));
    EXPECT_EQ(PictureLettersAt(palette, 1, 2), (Rows{"##", "##"}));
}

// Every position becomes a picture of the tip size owned by the palette; a
// picture's orientation flags stay as they were.
TEST(PaletteImportImage, MakesEveryPositionAPictureOfThePalette)
{
    tip::TipPaletteModel other;
    Import(other, 1, 1, 1, 1, {"z"});
    tip::TipPaletteModel palette;
    Import(palette, 3, 1, 1, 1, {"abc"});
    // Tip 0 becomes a mirrored picture, tip 1 is emptied by storing at coverage 0 and opacity 0,
    // and tip 2 is overwritten through Update with a reference to the other palette.
    tip::TipMatrixCell mirrored = CellAt(palette, 0, 0);
    mirrored.SetMirror(true);
    Store(palette, 0, 0, mirrored);
    tip::TipMatrixCell empty;
    Store(palette, 1, 0, empty, 0, 0);
    palette.GetMatrix()->Update(2, 0, [&other](tip::TipRecord& record) {
        record = Reference(&other, 0, 0).record;
    });
    // Tips become 2 by 1 pixels before the import, so the 6-pixel picture is cut into three
    // 2-pixel tips.
    Configure(palette, 3, 1, 2, 1);

    palette.ImportImage(Image({"defghi"}).Get());
    EXPECT_EQ(PictureLettersAt(palette, 0, 0), (Rows{"de"}));
    EXPECT_EQ(PictureLettersAt(palette, 1, 0), (Rows{"fg"}));
    EXPECT_EQ(PictureLettersAt(palette, 2, 0), (Rows{"hi"}));
    // The mirror flag set before the import survives it, while the empty tip and the reference
    // both become pictures of the palette.
    EXPECT_TRUE(RecordAt(palette, 0, 0).mirror);
    EXPECT_EQ(RecordAt(palette, 2, 0).owner, &palette);
    // Turning the reference into a picture also drops the grid's count of references to the other
    // palette.
    EXPECT_FALSE(palette.GetMatrix()->RefersTo(&other));
}

TEST(CanvasImportImage, ChangesNothing)
{
    tip::TipPaletteModel palette;
    Import(palette, 1, 1, 1, 1, {"a"});
    tip::TipCanvasModel canvas;
    Configure(canvas, 2, 1, 1, 1);
    tip::TipMatrixCell reference = Reference(&palette, 0, 0);
    Store(canvas, 0, 0, reference);
    // A canvas holds no pictures to overwrite, so the import leaves both its reference and its
    // empty cell as they were.
    canvas.ImportImage(Image({"bc"}).Get());
    EXPECT_EQ(RecordAt(canvas, 0, 0).kind, tip::kReferenceTip);
    EXPECT_EQ(RecordAt(canvas, 1, 0).kind, tip::kEmptyTip);
}

// Positions are the caller's to keep inside the grid; one outside reads and
// stores nothing.
TEST(TipModelCells, PositionsOutsideTheGridAreLeftAlone)
{
    tip::TipPaletteModel palette;
    LetterPalette(palette, {"ab"});
    tip::TipCanvasModel canvas;
    Configure(canvas, 1, 1, 1, 1);
    // Positions just past each edge, a negative column, and the int extremes; reading any of them
    // gives an empty cell and storing at any of them must change nothing in either model.
    for (const ql::Point& outside : {ql::Point{2, 0}, ql::Point{0, 1}, ql::Point{-1, 0}, ql::Point{INT_MIN, INT_MAX}}) {
        tip::TipMatrixCell cell = CellAt(palette, outside.x, outside.y);
        EXPECT_EQ(cell.record.kind, tip::kEmptyTip);
        tip::TipMatrixCell picture = CellAt(palette, 1, 0);
        Store(palette, outside.x, outside.y, picture);
        Store(canvas, outside.x, outside.y, picture);
    }
    EXPECT_EQ(TipLetters(palette), (Rows{"ab"}));
    EXPECT_EQ(RecordAt(canvas, 0, 0).kind, tip::kEmptyTip);
}

// ---- Comparing cells ----

struct CompareCase {
    // The case name holds both sides as "first vs second", parsed by the test itself.
    const char* name;
    int expected;
};

void PrintTo(const CompareCase& c, std::ostream* out) { *out << c.name; }

class TipCellCompare : public ::testing::TestWithParam<CompareCase> {};

// Builds one side of a comparison from its text; any text not matched above gives a reference into
// the other palette.
tip::TipMatrixCell CompareSide(tip::TipPaletteModel& palette, tip::TipPaletteModel& other, const std::string& side)
{
    if (side == "empty")
        return tip::TipMatrixCell();
    if (side == "picture")
        return CellAt(palette, 1, 0);
    if (side == "reference")
        return Reference(&palette, 1, 0);
    if (side == "turned reference")
        return Reference(&palette, 1, 0, true, true, 3);
    if (side == "reference elsewhere")
        return Reference(&palette, 0, 0);
    return Reference(&other, 1, 0);  // "reference to another palette"
}

TEST_P(TipCellCompare, IsZeroForTheSameTipAndLargestOtherwise)
{
    const CompareCase& c = GetParam();
    const std::string name = c.name;
    // Every case name must contain " vs "; the text before it is the first side and the text after
    // it the second.
    const size_t split = name.find(" vs ");
    tip::TipPaletteModel palette;
    Import(palette, 2, 1, 1, 1, {"ab"});
    tip::TipPaletteModel other;
    Import(other, 2, 1, 1, 1, {"ab"});
    tip::TipMatrixCell first = CompareSide(palette, other, name.substr(0, split));
    // split + 4 skips the four characters of " vs ".
    tip::TipMatrixCell second = CompareSide(palette, other, name.substr(split + 4));
    EXPECT_EQ(first.Compare(&second), c.expected);
}

// A picture and a plain reference to the same tip compare equal, and orientation does not matter;
// a different position, a different palette, or an empty cell against a picture give kUnlike.
INSTANTIATE_TEST_SUITE_P(Table, TipCellCompare,
                         ::testing::Values(CompareCase{"empty vs empty", 0},
                                           CompareCase{"picture vs empty", kUnlike},
                                           CompareCase{"empty vs picture", kUnlike},
                                           CompareCase{"reference vs turned reference", 0},
                                           CompareCase{"picture vs reference", 0},
                                           CompareCase{"reference vs reference elsewhere", kUnlike},
                                           CompareCase{"reference vs reference to another palette", kUnlike}),
                         [](const ::testing::TestParamInfo<CompareCase>& info) {
                             // Spaces become underscores because gtest test names may hold only
                             // letters, digits and underscores.
                             std::string name = info.param.name;
                             for (char& letter : name)
                                 if (letter == ' ')
                                     letter = '_';
                             return name;
                         });

// ---- Sizes ----

TEST(TipModelSize, NewModelHasNoCellsAndOnePixelTips)
{
    // Settings read as columns, rows, tip width and tip height, so a new canvas has no cells and 1
    // by 1 pixel tips.
    tip::TipCanvasModel canvas;
    EXPECT_EQ(Values(SettingsOf(canvas)), (std::vector<int>{0, 0, 1, 1}));
    // Seeded with -1 so a GetExtent that wrote nothing would fail the check.
    ql::Extent extent{-1, -1};
    canvas.GetExtent(&extent);
    EXPECT_EQ(Values(extent), (std::vector<int>{0, 0}));
}

// A property given to SetProperty and the four settings expected back: columns, rows, tip width,
// tip height.
struct PropertyCase {
    const char* name;
    tip::TipMatrixModelData given;
    std::vector<int> kept;
};

void PrintTo(const PropertyCase& c, std::ostream* out) { *out << c.name; }

class TipModelProperty : public ::testing::TestWithParam<PropertyCase> {};

// Grids hold 0 to 4096 cells a side and tips of 1 to 256 pixels, whatever
// the property asks for.
TEST_P(TipModelProperty, KeepsSizesWithinTheirBounds)
{
    const PropertyCase& c = GetParam();
    tip::TipPaletteModel palette;
    tip::TipMatrixModelProperty property;
    property.data = c.given;
    // Sizes go in through the property rather than SetGridSize.
    palette.SetProperty(&property);
    EXPECT_EQ(Values(SettingsOf(palette)), c.kept);
    ql::Point size{-1, -1};
    palette.GetGridSize(&size);
    // The grid size must match the kept column and row counts.
    EXPECT_EQ(Values(size), (std::vector<int>{c.kept[0], c.kept[1]}));
}

// Column and row counts take their magnitude and then clamp to 4096, so -3 becomes 3 and INT_MIN
// rows, whose magnitude no int can hold, still give 4096. Tip sides do not take magnitude:
// anything below 1 becomes 1 and anything above 256 becomes 256, so -16 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Table, TipModelProperty,
    ::testing::Values(PropertyCase{"WithinBounds", {3, 2, 16, 8}, {3, 2, 16, 8}},
                      PropertyCase{"NegativeColumnsAndRows", {-3, -2, 16, 16}, {3, 2, 16, 16}},
                      PropertyCase{"ColumnsBeyondTheLargest", {5000, 1, 16, 16}, {4096, 1, 16, 16}},
                      PropertyCase{"MostNegativeRows", {1, INT_MIN, 16, 16}, {1, 4096, 16, 16}},
                      PropertyCase{"TipWidthZero", {1, 1, 0, 16}, {1, 1, 1, 16}},
                      PropertyCase{"TipSidesBeyondTheLargest", {1, 1, 257, INT_MAX}, {1, 1, 256, 256}},
                      PropertyCase{"NegativeTipSides", {1, 1, -16, INT_MIN}, {1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.name); });

// SetExtent only stores the size the extent asks for; the property tells
// the grid's real size, and from then on so does the extent.
TEST(TipModelSize, SetExtentThenGetPropertyGivesTheGridsRealSize)
{
    tip::TipCanvasModel canvas;
    Configure(canvas, 2, 2, 16, 8);
    const ql::Extent wanted{70, 40};
    canvas.SetExtent(&wanted);
    ql::Extent extent{0, 0};
    canvas.GetExtent(&extent);
    // With 16 by 8 tips, 70 pixels hold 4 whole tips, giving 64, and 40 pixels hold exactly 5,
    // giving 40.
    EXPECT_EQ(Values(extent), (std::vector<int>{64, 40}));
    EXPECT_EQ(Values(SettingsOf(canvas)), (std::vector<int>{2, 2, 16, 8}));
    canvas.GetExtent(&extent);
    EXPECT_EQ(Values(extent), (std::vector<int>{32, 16}));
}

struct ExtentCase {
    const char* name;
    ql::Extent given;
    std::vector<int> extent;
};

void PrintTo(const ExtentCase& c, std::ostream* out) { *out << c.name; }

class TipModelSetExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(TipModelSetExtent, StoresWholeTipsWithinTheLargestGrid)
{
    const ExtentCase& c = GetParam();
    tip::TipCanvasModel canvas;
    // One cell of 16 by 8 pixel tips; the extent passed in decides how many whole tips SetExtent
    // stores.
    Configure(canvas, 1, 1, 16, 8);
    canvas.SetExtent(&c.given);
    ql::Extent extent{0, 0};
    canvas.GetExtent(&extent);
    EXPECT_EQ(Values(extent), c.extent);
}

// 47 by 15 keeps 2 whole tips across and 1 down, giving 32 by 8; negatives take their magnitude;
// the extremes clamp to 4096 tips a side, 65536 by 32768 pixels.
INSTANTIATE_TEST_SUITE_P(Table, TipModelSetExtent,
                         ::testing::Values(ExtentCase{"WholeTips", {48, 16}, {48, 16}},
                                           ExtentCase{"PartTipsDropped", {47, 15}, {32, 8}},
                                           ExtentCase{"Negative", {-48, -16}, {48, 16}},
                                           ExtentCase{"Largest", {INT_MAX, INT_MIN}, {4096 * 16, 4096 * 8}}),
                         [](const ::testing::TestParamInfo<ExtentCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TipModelGridSize, SameSizeKeepsEveryRecordInPlace)
{
    tip::TipPaletteModel palette;
    LetterPalette(palette, {"abc", "def"});
    // Taken before the resizes so the test can show that the same picture object, not a copy, is
    // still in place.
    const tip::TipPicture* picture = RecordAt(palette, 2, 1).picture.get();
    palette.SetGridSize(ql::Point{3, 2});
    // A negative size equal in magnitude to the current one counts as the same size.
    palette.SetGridSize(ql::Point{-3, -2});
    EXPECT_EQ(RecordAt(palette, 2, 1).picture.get(), picture);
    EXPECT_EQ(TipLetters(palette), (Rows{"abc", "def"}));
}

TEST(TipModelGridSize, NegativeSizeIsItsMagnitude)
{
    tip::TipCanvasModel canvas;
    canvas.SetGridSize(ql::Point{-4, -2});
    ql::Point size{0, 0};
    canvas.GetGridSize(&size);
    EXPECT_EQ(Values(size), (std::vector<int>{4, 2}));
    EXPECT_EQ(canvas.GetMatrix()->Columns(), 4);
    EXPECT_EQ(canvas.GetMatrix()->Rows(), 2);
}

TEST(TipModelGridSize, ResizingKeepsTheRecordsInsideBothSizes)
{
    tip::TipPaletteModel palette;
    LetterPalette(palette, {"abc", "def"});
    // Shrinking to 2 columns drops column 2; the new third row is empty. Growing back gives empty
    // cells, not the dropped letters.
    palette.SetGridSize(ql::Point{2, 3});
    EXPECT_EQ(TipLetters(palette), (Rows{"ab", "de", ".."}));
    palette.SetGridSize(ql::Point{3, 3});
    EXPECT_EQ(TipLetters(palette), (Rows{"ab.", "de.", "..."}));
    // A 0 by 0 grid leaves no rows at all.
    palette.SetGridSize(ql::Point{0, 0});
    EXPECT_EQ(TipLetters(palette), Rows{});
}

TEST(TipModelGridSize, ResizingACanvasKeepsCountingItsReferences)
{
    tip::TipPaletteModel palette;
    LetterPalette(palette, {"ab"});
    tip::TipCanvasModel canvas;
    Configure(canvas, 2, 1, 1, 1);
    tip::TipMatrixCell reference = Reference(&palette, 1, 0);
    Store(canvas, 1, 0, reference);
    // Adding a row keeps the reference in column 1, so the palette stays referred to.
    canvas.SetGridSize(ql::Point{2, 2});
    EXPECT_TRUE(canvas.GetMatrix()->RefersTo(&palette));
    // Dropping column 1 removes the only reference, and the count drops with it.
    canvas.SetGridSize(ql::Point{1, 2});
    EXPECT_FALSE(canvas.GetMatrix()->RefersTo(&palette));
}

// ---- Notifications ----

// The canvas's four cells refer to P (0, 0), Q (0, 0), P (1, 0) mirrored and
// nothing. R is a third palette, "other" an object that is no tip model.
struct Notified {
    Notified()
    {
        // P, Q and R are identical two-tip palettes, so cells are told apart by owner address, not
        // content.
        for (tip::TipPaletteModel* palette : {&p, &q, &r})
            LetterPalette(*palette, {"ab"});
        Configure(canvas, 4, 1, 1, 1);
        tip::TipMatrixCell cells[] = {Reference(&p, 0, 0), Reference(&q, 0, 0), Reference(&p, 1, 0, true)};
        for (int column = 0; column < 3; ++column)
            Store(canvas, column, 0, cells[column]);
    }

    // Any name not listed, including the empty string the tables use, gives a null object.
    ql::IObject* Named(const std::string& name)
    {
        if (name == "P")
            return &p;
        if (name == "Q")
            return &q;
        if (name == "R")
            return &r;
        if (name == "other")
            return &other;
        return nullptr;
    }

    // Each cell as the palette it names, its column, and 'm' when mirrored;
    // '.' when empty.
    std::vector<std::string> Cells()
    {
        // Palettes are found by address; an owner that is none of the three prints as "?".
        const std::map<const void*, std::string> names{{&p, "P"}, {&q, "Q"}, {&r, "R"}};
        std::vector<std::string> cells;
        for (int column = 0; column < 4; ++column) {
            const tip::TipRecord& record = RecordAt(canvas, column, 0);
            if (record.kind == tip::kEmptyTip) {
                cells.push_back(".");
                continue;
            }
            const auto name = names.find(record.owner);
            cells.push_back((name == names.end() ? "?" : name->second) + std::to_string(record.column) +
                            (record.mirror ? "m" : ""));
        }
        return cells;
    }

    tip::TipPaletteModel p;
    tip::TipPaletteModel q;
    tip::TipPaletteModel r;
    ql::TPair other;
    tip::TipCanvasModel canvas;
};

struct NotifyCase {
    const char* name;
    ql::NotifyType type;
    const char* key;
    const char* key2;
    std::vector<std::string> cells;
};

void PrintTo(const NotifyCase& c, std::ostream* out) { *out << c.name; }

class CanvasNotify : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(CanvasNotify, EmptiesOrRepointsExactlyTheReferringCells)
{
    const NotifyCase& c = GetParam();
    Notified layers;
    // For ntDestroyed the first object is the one gone; for ntReplaced cells naming the second
    // object are repointed to the first.
    layers.canvas.Notify(c.type, layers.Named(c.key), layers.Named(c.key2));
    EXPECT_EQ(layers.Cells(), c.cells);
    // The grid's count of references by palette follows its cells.
    for (const char* name : {"P", "Q", "R"}) {
        bool referred = false;
        for (const std::string& cell : layers.Cells())
            referred = referred || cell[0] == name[0];
        EXPECT_EQ(layers.canvas.GetMatrix()->RefersTo(dynamic_cast<tip::TipMatrixModel*>(layers.Named(name))),
                  referred)
            << name;
    }
}

// The canvas as Notified builds it, for cases that must change nothing.
const std::vector<std::string> kUntouched{"P0", "Q0", "P1m", "."};

// A replacement that is no tip model, or null, empties the cells it would repoint; replacing a
// palette by one already referred to merges them into that palette; replacing a palette by itself,
// or one never referred to, changes nothing.
const NotifyCase kNotifications[] = {
    {"DestroyedPaletteEmptiesItsReferences", ql::ntDestroyed, "P", "", {".", "Q0", ".", "."}},
    {"DestroyedPaletteNotReferredTo", ql::ntDestroyed, "R", "", kUntouched},
    {"DestroyedObjectThatIsNoTipModel", ql::ntDestroyed, "other", "", kUntouched},
    {"ReplacedPaletteIsFollowed", ql::ntReplaced, "R", "P", {"R0", "Q0", "R1m", "."}},
    {"ReplacedByAnotherReferredPalette", ql::ntReplaced, "Q", "P", {"Q0", "Q0", "Q1m", "."}},
    {"ReplacedByNoTipModelEmpties", ql::ntReplaced, "other", "P", {".", "Q0", ".", "."}},
    {"ReplacedByNothingEmpties", ql::ntReplaced, "", "P", {".", "Q0", ".", "."}},
    {"ReplacedByItself", ql::ntReplaced, "P", "P", kUntouched},
    {"ReplacedPaletteNotReferredTo", ql::ntReplaced, "P", "R", kUntouched},
    {"ModifiedChangesNothing", ql::ntModified, "P", "Q", kUntouched},
};

INSTANTIATE_TEST_SUITE_P(Table, CanvasNotify, ::testing::ValuesIn(kNotifications),
                         [](const ::testing::TestParamInfo<NotifyCase>& info) {
                             return std::string(info.param.name);
                         });

// A palette holds references only when a file gave them; it lets them go as
// a canvas does, and keeps its own pictures.
TEST(PaletteNotify, LetsGoOfReferencesAndKeepsItsPictures)
{
    tip::TipPaletteModel gone;
    LetterPalette(gone, {"a"});
    tip::TipPaletteModel palette;
    LetterPalette(palette, {"bc"});
    // Update writes a raw reference record, since storing a reference into a palette would store
    // its picture instead.
    palette.GetMatrix()->Update(1, 0, [&gone](tip::TipRecord& record) { record = Reference(&gone, 0, 0).record; });

    // The palette being told of its own destruction keeps its reference to another palette.
    palette.Notify(ql::ntDestroyed, &palette, nullptr);
    EXPECT_EQ(RecordAt(palette, 1, 0).kind, tip::kReferenceTip);
    // The destroyed palette's reference empties, while the palette's own picture at column 0 stays
    // with its owner.
    palette.Notify(ql::ntDestroyed, &gone, nullptr);
    EXPECT_EQ(TipLetters(palette), (Rows{"b."}));
    EXPECT_EQ(RecordAt(palette, 0, 0).owner, &palette);
}

// ---- Copies ----

TEST(TipModelCopy, PaletteCopyOwnsItsTips)
{
    tip::TipPaletteModel palette;
    Import(palette, 2, 1, 2, 1, {"abcd"});
    tip::TipPaletteModel copy;
    // CopyFrom copies the settings and rewrites each picture's owner to the copy, leaving the
    // original's records untouched.
    copy.CopyFrom(&palette);
    EXPECT_EQ(Values(SettingsOf(copy)), (std::vector<int>{2, 1, 2, 1}));
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(RecordAt(copy, column, 0).owner, &copy);
        EXPECT_EQ(RecordAt(palette, column, 0).owner, &palette);
        EXPECT_EQ(RecordAt(copy, column, 0).column, static_cast<uint32_t>(column));
    }
    EXPECT_EQ(PictureLettersAt(copy, 1, 0), (Rows{"cd"}));
    // The pictures are the copy's own.
    copy.ImportImage(Image({"efgh"}).Get());
    // Importing into the copy must not reach the original's pictures.
    EXPECT_EQ(PictureLettersAt(palette, 1, 0), (Rows{"cd"}));
    EXPECT_EQ(PictureLettersAt(copy, 1, 0), (Rows{"gh"}));
}

TEST(TipModelCopy, CanvasCopyRefersToTheSamePalette)
{
    tip::TipPaletteModel palette;
    LetterPalette(palette, {"ab"});
    tip::TipCanvasModel canvas;
    Configure(canvas, 2, 1, 1, 1);
    tip::TipMatrixCell reference = Reference(&palette, 1, 0, true, false, 3);
    Store(canvas, 0, 0, reference);
    tip::TipCanvasModel copy;
    // A canvas copy keeps references to the same palette, with position and orientation.
    copy.CopyFrom(&canvas);
    const tip::TipRecord& record = RecordAt(copy, 0, 0);
    EXPECT_EQ(record.owner, &palette);
    EXPECT_EQ(record.column, 1u);
    EXPECT_TRUE(record.mirror);
    EXPECT_EQ(record.rotation, 3);
    // The copy counts its references too: it lets them go on its own.
    copy.Notify(ql::ntDestroyed, &palette, nullptr);
    EXPECT_EQ(RecordAt(copy, 0, 0).kind, tip::kEmptyTip);
    EXPECT_EQ(RecordAt(canvas, 0, 0).kind, tip::kReferenceTip);
}

// ---- Layer operations on tip layers ----

// A layer with its parts, which belong to the test as they belong to the
// plug-in manager in the product.
template <class Layer, class Model>
struct TipLayerParts {
    // The model, view and mask are declared before the layer, so they are built before it and
    // destroyed after it.
    TipLayerParts()
    {
        layer.SetModel(&model);
        layer.SetView(&view);
        layer.SetMask(&mask);
    }

    // Sizes the mask to the model's grid; call it after the model has its final size and before
    // selecting.
    void Fit() { mask.FitToModel(&model); }

    Model model;
    tip::TipMatrixView view;
    matrix::MatrixMask mask;
    Layer layer;
};

using PaletteLayer = TipLayerParts<tip::TipPaletteLayer, tip::TipPaletteModel>;
using CanvasLayer = TipLayerParts<tip::TipCanvasLayer, tip::TipCanvasModel>;

// Describes each cell as "column,row", with " m" when mirrored, " f" when flipped and " rN" for
// rotation N; anything that is not a reference, pictures included, shows as '.'.
std::vector<std::string> References(tip::TipCanvasModel& canvas)
{
    std::vector<std::string> cells;
    ql::Point size{0, 0};
    canvas.GetGridSize(&size);
    for (int row = 0; row < size.y; ++row)
        for (int column = 0; column < size.x; ++column) {
            const tip::TipRecord& record = RecordAt(canvas, column, row);
            if (record.kind != tip::kReferenceTip) {
                cells.push_back(".");
                continue;
            }
            cells.push_back(std::to_string(record.column) + "," + std::to_string(record.row) +
                            (record.mirror ? " m" : "") + (record.flip ? " f" : "") + " r" +
                            std::to_string(record.rotation));
        }
    return cells;
}

// B's two cells lie one 16-pixel tip to the right of A's first cell.
TEST(TipLayerMerge, CanvasIntoCanvasCopiesReferencesWithTheirOrientation)
{
    tip::TipPaletteModel palette;
    LetterPalette(palette, {"ab"});
    CanvasLayer a;
    Configure(a.model, 3, 1, 16, 16);
    for (int column = 0; column < 3; ++column) {
        tip::TipMatrixCell plain = Reference(&palette, 0, 0);
        Store(a.model, column, 0, plain);
    }
    CanvasLayer b;
    Configure(b.model, 2, 1, 16, 16);
    tip::TipMatrixCell turned = Reference(&palette, 1, 0, true, false, 1);
    tip::TipMatrixCell flipped = Reference(&palette, 0, 0, false, true, 2);
    Store(b.model, 0, 0, turned);
    Store(b.model, 1, 0, flipped);
    // Offset by one 16-pixel tip, so B's column 0 lands on A's column 1 and B's column 1 on A's
    // column 2.
    const ql::Point position{16, 0};
    b.layer.SetPosition(&position);

    ASSERT_TRUE(a.layer.CanMerge(&b.layer));
    a.layer.Merge(&b.layer);
    // A's column 0 keeps its plain reference; columns 1 and 2 take B's references with mirror,
    // flip and rotation.
    EXPECT_EQ(References(a.model), (std::vector<std::string>{"0,0 r0", "1,0 m r1", "0,0 f r2"}));
    for (int column = 1; column < 3; ++column)
        EXPECT_EQ(RecordAt(a.model, column, 0).owner, &palette);
}

TEST(TipLayerMerge, CanvasAndPaletteDoNotMerge)
{
    PaletteLayer palette;
    LetterPalette(palette.model, {"ab"});
    CanvasLayer canvas;
    Configure(canvas.model, 2, 1, 1, 1);
    tip::TipMatrixCell reference = Reference(&palette.model, 1, 0);
    Store(canvas.model, 0, 0, reference);

    // Neither layer kind accepts the other, and calling Merge anyway must change neither model.
    EXPECT_FALSE(canvas.layer.CanMerge(&palette.layer));
    EXPECT_FALSE(palette.layer.CanMerge(&canvas.layer));
    canvas.layer.Merge(&palette.layer);
    palette.layer.Merge(&canvas.layer);
    EXPECT_EQ(References(canvas.model), (std::vector<std::string>{"1,0 r0", "."}));
    EXPECT_EQ(TipLetters(palette.model), (Rows{"ab"}));
}

// The selection covers (2, 1), (3, 1) and (2, 2) of a 5 x 5 layer; its bounds
// are (2, 1) to (4, 3), so (3, 2) is kept in the grid but not selected.
void SelectForCrop(matrix::MatrixMask& mask)
{
    // The rectangle is right and bottom exclusive, so it covers (2, 1) and (3, 1) only.
    mask.FillRect(255, ql::Rect{2, 1, 4, 2});
    mask.SetValue(255, ql::Point{2, 2});
    ql::Rect bounds{0, 0, 0, 0};
    mask.GetBounds(&bounds);
    ASSERT_EQ(Values(bounds), (std::vector<int>{2, 1, 4, 3}));
}

Rows MaskRows(matrix::MatrixMask& mask)
{
    // Any nonzero mask byte reads as '#'.
    const matrix::MaskBitmap& bitmap = *mask.GetBitmap();
    Rows rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row += bitmap.Row(y)[x] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

const Rows kFiveByFive{"abcde", "fghij", "klmno", "pqrst", "uvwxy"};

TEST(TipLayerCrop, PaletteKeepsTheSelectedTipsAsItsOwn)
{
    PaletteLayer layer;
    LetterPalette(layer.model, kFiveByFive);
    layer.Fit();
    SelectForCrop(layer.mask);
    // The grid shrinks to the selection's bounds, 2 by 2, and the mask moves with it to the
    // origin.
    layer.layer.CropToSelection();

    // h, i and m are old tips (2, 1), (3, 1) and (2, 2); old (3, 2), inside the bounds but not
    // selected, becomes empty.
    EXPECT_EQ(TipLetters(layer.model), (Rows{"hi", "m."}));
    EXPECT_EQ(MaskRows(layer.mask), (Rows{"##", "#."}));
    // Each kept picture is rewritten to its new position in the cropped grid, still owned by the
    // palette.
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
        EXPECT_EQ(RecordAt(layer.model, column, row).owner, &layer.model);
        EXPECT_EQ(RecordAt(layer.model, column, row).column, static_cast<uint32_t>(column));
        EXPECT_EQ(RecordAt(layer.model, column, row).row, static_cast<uint32_t>(row));
    }
    ql::Rect bounds{0, 0, 0, 0};
    layer.mask.GetBounds(&bounds);
    EXPECT_EQ(Values(bounds), (std::vector<int>{0, 0, 2, 2}));
}

TEST(TipLayerCrop, CanvasKeepsTheSelectedReferences)
{
    tip::TipPaletteModel palette;
    LetterPalette(palette, kFiveByFive);
    CanvasLayer layer;
    Configure(layer.model, 5, 5, 1, 1);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            // Column 3 is mirrored and rotation is row % 4, so cropped rows 1 and 2 show r1 and r2
            // and only the old column 3 shows m.
            tip::TipMatrixCell reference = Reference(&palette, column, row, column == 3, false, row % 4);
            Store(layer.model, column, row, reference);
        }
    layer.Fit();
    SelectForCrop(layer.mask);
    layer.layer.CropToSelection();

    // The unselected old cell (3, 2) lands as '.', not as a reference.
    EXPECT_EQ(References(layer.model), (std::vector<std::string>{"2,1 r1", "3,1 m r1", "2,2 r2", "."}));
    EXPECT_EQ(MaskRows(layer.mask), (Rows{"##", "#."}));
}

// A selected cell that is empty stays empty where it lands, whatever the
// old grid held at that position.
TEST(TipLayerCrop, SelectedEmptyCellsLandEmpty)
{
    PaletteLayer layer;
    LetterPalette(layer.model, {"abc", "def", "ghi"});
    tip::TipMatrixCell empty;
    // Coverage 0 and opacity 0 clear the centre tip, leaving an empty cell inside what will be
    // selected.
    Store(layer.model, 1, 1, empty, 0, 0);
    ASSERT_EQ(TipLetters(layer.model), (Rows{"abc", "d.f", "ghi"}));
    layer.Fit();
    // Selects the 2 by 2 block from (1, 1) to (2, 2), which includes the emptied centre.
    layer.mask.FillRect(255, ql::Rect{1, 1, 3, 3});
    layer.layer.CropToSelection();

    // The centre lands at (0, 0) still empty, while f, h and i keep their letters.
    EXPECT_EQ(TipLetters(layer.model), (Rows{".f", "hi"}));
    EXPECT_EQ(MaskRows(layer.mask), (Rows{"##", "##"}));
}

}  // namespace
}  // namespace tip_test
