#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TipTestSupport.h"

namespace tip_test {
namespace {

// ---- Byte-exact records ----

// In every record below the object table holds a stand-in for the document
// at position 0, the palette at 1 and the canvas at 2.

TEST(TipGridRecord, PaletteOfEmptyCells)
{
    tip::TipPaletteModel palette;
    tip::TipCanvasModel canvas;
    Configure(palette, 2, 1, 16, 16);
    ObjectTable table{&palette, &canvas};
    const char* const kRecord =
        "02000000 01000000 10000000 10000000"  // columns, rows, tip width, tip height
        // (0, 0): kind, owner, column and row, orientation, filler
        "00000000 00000000 00000000 00000000 00 00000000 0000000000000000"
        // (1, 0)
        "00000000 00000000 00000000 00000000 00 00000000 0000000000000000";
    EXPECT_EQ(HexText(Save(palette, table)), HexText(Hex(kRecord)));
}

TEST(TipGridRecord, CanvasOfEmptyCells)
{
    tip::TipPaletteModel palette;
    tip::TipCanvasModel canvas;
    Configure(canvas, 2, 1, 16, 16);
    ObjectTable table{&palette, &canvas};
    const char* const kRecord = "02000000 01000000 10000000 10000000"
                                 "00000000 00000000 00000000 00000000 00 00000000"
                                 "00000000 00000000 00000000 00000000 00 00000000";
    EXPECT_EQ(HexText(Save(canvas, table)), HexText(Hex(kRecord)));
}

// A palette of two 2 x 1 tips whose first tip is empty and whose second is
// a flipped picture, and a canvas whose one cell refers to that picture
// mirrored and turned three times.
struct PictureAndReference {
    PictureAndReference()
    {
        Configure(palette, 2, 1, 2, 1);
        Image image(4, 1);
        const uint8_t pixels[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
        std::copy(pixels, pixels + 8, image.Pixel(2, 0));
        palette.ImportImage(image.Get());
        tip::TipMatrixCell empty;
        Store(palette, 0, 0, empty, 0, 0);
        tip::TipMatrixCell flipped = CellAt(palette, 1, 0);
        flipped.SetFlip(true);
        Store(palette, 1, 0, flipped);

        Configure(canvas, 1, 1, 2, 1);
        tip::TipMatrixCell reference = Reference(&palette, 1, 0, true, false, 3);
        Store(canvas, 0, 0, reference);
    }

    tip::TipPaletteModel palette;
    tip::TipCanvasModel canvas;
};

const char* const kPaletteRecord =
    "02000000 01000000 02000000 01000000"
    // (0, 0) empty, with the palette's filler
    "00000000 00000000 00000000 00000000 00 00000000 0000000000000000"
    // (1, 0) picture: owner the palette (object 1), at (1, 0), flipped; no
    // filler, then width and height and the pixels
    "02000000 01000000 01000000 00000000 02 00000000"
    "02000000 01000000 11223344 55667788";

const char* const kCanvasRecord =
    "01000000 01000000 02000000 01000000"
    // (0, 0) reference to object 1 at (1, 0), mirror and rotation 3
    "01000000 01000000 01000000 00000000 0D 00000000";

TEST(TipGridRecord, PalettePictureAndCanvasReference)
{
    PictureAndReference models;
    ObjectTable table{&models.palette, &models.canvas};
    EXPECT_EQ(HexText(Save(models.palette, table)), HexText(Hex(kPaletteRecord)));
    EXPECT_EQ(HexText(Save(models.canvas, table)), HexText(Hex(kCanvasRecord)));
}

// Read into new models under a table of their own, the records give the
// same models: written again, they are the same bytes.
TEST(TipGridRecord, WriteReadWriteGivesTheSameBytes)
{
    PictureAndReference saved;
    ObjectTable savedTable{&saved.palette, &saved.canvas};
    const Bytes palette = Save(saved.palette, savedTable);
    const Bytes canvas = Save(saved.canvas, savedTable);

    tip::TipPaletteModel loadedPalette;
    tip::TipCanvasModel loadedCanvas;
    ObjectTable loadedTable{&loadedPalette, &loadedCanvas};
    const LoadResult canvasRead = Load(loadedCanvas, canvas, loadedTable);
    const LoadResult paletteRead = Load(loadedPalette, palette, loadedTable);
    EXPECT_TRUE(canvasRead.read);
    EXPECT_TRUE(paletteRead.read);
    EXPECT_EQ(canvasRead.left, 0);
    EXPECT_EQ(paletteRead.left, 0);
    EXPECT_EQ(HexText(Save(loadedPalette, loadedTable)), HexText(palette));
    EXPECT_EQ(HexText(Save(loadedCanvas, loadedTable)), HexText(canvas));

    EXPECT_EQ(Values(SettingsOf(loadedPalette)), (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(RecordAt(loadedPalette, 1, 0).owner, &loadedPalette);
    EXPECT_EQ(RecordAt(loadedCanvas, 0, 0).owner, &loadedPalette);
    EXPECT_TRUE(loadedCanvas.GetMatrix()->RefersTo(&loadedPalette));
}

// Kinds a canvas never stores itself and the palette's indexed pictures are
// carried through a record as they were read.
struct CarriedCase {
    const char* name;
    bool palette;
    const char* hex;
};

void PrintTo(const CarriedCase& c, std::ostream* out) { *out << c.name; }

class TipGridRecordCarried : public ::testing::TestWithParam<CarriedCase> {};

TEST_P(TipGridRecordCarried, ReadAndWrittenAgainUnchanged)
{
    const CarriedCase& c = GetParam();
    tip::TipPaletteModel palette;
    tip::TipCanvasModel canvas;
    tip::TipMatrixModel& model = c.palette ? static_cast<tip::TipMatrixModel&>(palette) : canvas;
    ObjectTable table{&palette, &canvas};
    const LoadResult read = Load(model, Hex(c.hex), table);
    EXPECT_TRUE(read.read);
    EXPECT_EQ(read.left, 0);
    EXPECT_EQ(HexText(Save(model, table)), HexText(Hex(c.hex)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TipGridRecordCarried,
    ::testing::Values(
        CarriedCase{"PaletteOfIndexedPictures", true,
                    "02000000 01000000 01000000 01000000"
                    "03000000 00000000 03000000 04000000 0E 00000000"
                    "03000000 00000000 05000000 06000000 01 00000000"},
        CarriedCase{"PaletteReferenceToTheCanvas", true,
                    "01000000 01000000 01000000 01000000"
                    "01000000 02000000 00000000 00000000 02 00000000 0000000000000000"},
        CarriedCase{"CanvasPictureWithoutOwner", false,
                    "02000000 01000000 01000000 01000000"
                    "02000000 00000000 07000000 00000000 04 00000000 01000000 01000000 0A0B0C0D"
                    "03000000 00000000 00000000 00000000 00 00000000"},
        CarriedCase{"CanvasEntriesOfEveryKind", false,
                    "04000000 01000000 01000000 01000000"
                    "00000000 00000000 00000000 00000000 00 00000000"
                    "01000000 01000000 00000000 00000000 03 00000000"
                    "02000000 00000000 00000000 00000000 00 00000000 00000000 00000000"
                    "03000000 00000000 00000000 00000000 00 00000000"}),
    [](const ::testing::TestParamInfo<CarriedCase>& info) { return std::string(info.param.name); });

// What an orientation byte holds beyond its four bits, the reserved bytes,
// the filler and the owner of a cell that keeps none do not survive a read.
TEST(TipGridRecord, ReadIgnoresReservedBytes)
{
    tip::TipPaletteModel palette;
    tip::TipCanvasModel canvas;
    ObjectTable table{&palette, &canvas};
    const LoadResult read = Load(palette, Hex("01000000 01000000 01000000 01000000"
                                              "00000000 02000000 00000000 00000000 F0 FFFFFFFF FFFFFFFFFFFFFFFF"),
                                 table);
    ASSERT_TRUE(read.read);
    const char* const kCleared = "01000000 01000000 01000000 01000000"
                                 "00000000 00000000 00000000 00000000 00 00000000 0000000000000000";
    EXPECT_EQ(HexText(Save(palette, table)), HexText(Hex(kCleared)));
}

// Grid sides are their magnitude, as the property takes them.
TEST(TipGridRecord, NegativeSidesReadAsTheirMagnitude)
{
    tip::TipCanvasModel canvas;
    ObjectTable table{&canvas};
    const char* const kEntries = "00000000 00000000 00000000 00000000 00 00000000"
                                 "00000000 00000000 00000000 00000000 00 00000000";
    ASSERT_TRUE(Load(canvas, Hex(std::string("FEFFFFFF FFFFFFFF 01000000 01000000") + kEntries), table).read);
    EXPECT_EQ(Values(SettingsOf(canvas)), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(HexText(Save(canvas, table)),
              HexText(Hex(std::string("02000000 01000000 01000000 01000000") + kEntries)));
}

struct OwnerCase {
    const char* name;
    const char* owner;
};

void PrintTo(const OwnerCase& c, std::ostream* out) { *out << c.name; }

class TipGridRecordOwner : public ::testing::TestWithParam<OwnerCase> {};

// A reference whose owner is not a tip model resolves to nothing and
// draws nothing.
TEST_P(TipGridRecordOwner, ThatIsNoTipModelIsNoOwner)
{
    tip::TipCanvasModel canvas;
    ObjectTable table{&canvas};
    const LoadResult read = Load(canvas,
                                 Hex(std::string("01000000 01000000 01000000 01000000 01000000") +
                                     GetParam().owner + "00000000 00000000 00 00000000"),
                                 table);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(RecordAt(canvas, 0, 0).kind, tip::kReferenceTip);
    EXPECT_EQ(RecordAt(canvas, 0, 0).owner, nullptr);
    EXPECT_FALSE(tip::Resolve(RecordAt(canvas, 0, 0)).has_value());
    Image image(1, 1);
    canvas.Render(image.Get());
    EXPECT_EQ(image.Letters(), Rows{"."});
}

INSTANTIATE_TEST_SUITE_P(Table, TipGridRecordOwner,
                         ::testing::Values(OwnerCase{"TheDocument", "00000000"},
                                           OwnerCase{"BeyondTheTable", "05000000"},
                                           OwnerCase{"NegativePosition", "FFFFFFFF"}),
                         [](const ::testing::TestParamInfo<OwnerCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Records refused ----

struct RefusedCase {
    const char* name;
    bool palette;
    const char* hex;
    // Refused on its property block alone: nothing past the first 16 bytes
    // is read, and nothing is allocated for the grid it asks for.
    bool refusedAtTheHead;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class TipGridRecordRefused : public ::testing::TestWithParam<RefusedCase> {};

// The models hold content before the read; a refused record leaves them as
// they were.
TEST_P(TipGridRecordRefused, LeavesTheModelAsItWas)
{
    const RefusedCase& c = GetParam();
    PictureAndReference models;
    tip::TipMatrixModel& model =
        c.palette ? static_cast<tip::TipMatrixModel&>(models.palette) : models.canvas;
    ObjectTable table{&models.palette, &models.canvas};
    const Bytes before = Save(model, table);
    const Bytes record = Hex(c.hex);
    const LoadResult read = Load(model, record, table);
    EXPECT_FALSE(read.read);
    EXPECT_EQ(HexText(Save(model, table)), HexText(before));
    if (c.refusedAtTheHead) {
        EXPECT_EQ(read.left, static_cast<int64_t>(record.size()) - 16);
    }
}

// An empty entry of the palette, and one of the canvas.
#define EMPTY_PALETTE_ENTRY "00000000 00000000 00000000 00000000 00 00000000 0000000000000000"
#define EMPTY_CANVAS_ENTRY "00000000 00000000 00000000 00000000 00 00000000"
// The head of a picture entry at (0, 0): owned by the palette, and in a
// canvas, which keeps no owner for pictures.
#define PICTURE_ENTRY "02000000 01000000 00000000 00000000 00 00000000"
#define CANVAS_PICTURE_ENTRY "02000000 00000000 00000000 00000000 00 00000000"

const RefusedCase kRefused[] = {
    {"PropertyBlockCut", true, "01000000 01000000 01000000", false},
    {"ColumnsBeyond4096", true, "01100000 01000000 01000000 01000000" EMPTY_PALETTE_ENTRY, true},
    {"RowsBeyond4096", false, "01000000 01100000 01000000 01000000" EMPTY_CANVAS_ENTRY, true},
    {"MostNegativeColumns", true, "00000080 01000000 01000000 01000000" EMPTY_PALETTE_ENTRY, true},
    {"TipWidthZero", true, "01000000 01000000 00000000 01000000" EMPTY_PALETTE_ENTRY, true},
    {"TipWidth257", false, "01000000 01000000 01010000 01000000" EMPTY_CANVAS_ENTRY, true},
    {"TipHeightZero", false, "01000000 01000000 01000000 00000000" EMPTY_CANVAS_ENTRY, true},
    {"TipHeight257", true, "01000000 01000000 01000000 01010000" EMPTY_PALETTE_ENTRY, true},
    {"TipWidthNegative", true, "01000000 01000000 F0FFFFFF 01000000" EMPTY_PALETTE_ENTRY, true},
    {"TipHeightMostNegative", false, "01000000 01000000 01000000 00000080" EMPTY_CANVAS_ENTRY, true},
    {"NoEntries", true, "01000000 01000000 01000000 01000000", true},
    {"FewerEntriesThanCells", true, "02000000 02000000 01000000 01000000" EMPTY_PALETTE_ENTRY EMPTY_PALETTE_ENTRY,
     true},
    // Three whole entries hold as many bytes as four of the smallest.
    {"LastEntryMissing", true,
     "02000000 02000000 01000000 01000000" EMPTY_PALETTE_ENTRY EMPTY_PALETTE_ENTRY EMPTY_PALETTE_ENTRY, false},
    {"CanvasFewerEntriesThanCells", false, "02000000 01000000 01000000 01000000" EMPTY_CANVAS_ENTRY, true},
    {"LargestGridInASmallStream", true, "00100000 00100000 01000000 01000000" EMPTY_PALETTE_ENTRY, true},
    {"KindFour", true,
     "01000000 01000000 01000000 01000000 04000000 00000000 00000000 00000000 00 00000000 0000000000000000", false},
    {"KindNegative", false, "01000000 01000000 01000000 01000000 FFFFFFFF 00000000 00000000 00000000 00 00000000",
     false},
    {"PictureSizeMissing", false, "01000000 01000000 01000000 01000000" CANVAS_PICTURE_ENTRY, false},
    {"PictureSizeCut", false, "01000000 01000000 01000000 01000000" CANVAS_PICTURE_ENTRY "01000000 0000", false},
    {"PictureWidthOverflows", true,
     "01000000 01000000 01000000 01000000" PICTURE_ENTRY "FFFFFF7F 01000000 00000000", false},
    {"PictureSidesOverflowTogether", true,
     "01000000 01000000 01000000 01000000" PICTURE_ENTRY "00000100 00000100 0000000000000000", false},
    {"PictureWidthNegative", true,
     "01000000 01000000 01000000 01000000" PICTURE_ENTRY "FFFFFFFF 01000000 00000000", false},
    {"PictureLargestWithoutPixels", true,
     "01000000 01000000 01000000 01000000" PICTURE_ENTRY "00400000 00400000 00000000", false},
    {"PictureBeyondTheData", true,
     "01000000 01000000 01000000 01000000" PICTURE_ENTRY "02000000 02000000 11111111 22222222 33333333", false},
    // The first entry's picture takes bytes that the count of cells left for
    // the second, which is then cut short.
    {"LastEntryCutAfterAPicture", true,
     "02000000 01000000 01000000 01000000" PICTURE_ENTRY "01000000 01000000 11223344"
     "00000000 00000000 00000000 00000000 00 00000000 00000000", false},
    {"LastEntryWithoutItsFiller", true,
     "02000000 01000000 01000000 01000000" PICTURE_ENTRY "01000000 01000000 11223344"
     "00000000 00000000 00000000 00000000 00 00000000", false},
    {"CanvasLastEntryCutAfterAPicture", false,
     "02000000 01000000 01000000 01000000" CANVAS_PICTURE_ENTRY "01000000 01000000 11223344"
     "01000000 01000000 00000000 00000000 00", false},
};

#undef EMPTY_PALETTE_ENTRY
#undef EMPTY_CANVAS_ENTRY
#undef PICTURE_ENTRY
#undef CANVAS_PICTURE_ENTRY

INSTANTIATE_TEST_SUITE_P(Table, TipGridRecordRefused, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tip_test
