/*
 * Checks how a mask record is written and read. The record holds the size as two little-endian
 * 32-bit integers, width then height, followed by each row padded to a whole number of 4-byte
 * words. Reading restores the bitmap but not the selection flag or the bounds, which stay empty
 * until RecalcBounds is called. A size that cannot be allocated, or whose rows the reader does not
 * hold, is refused after only the 8 size bytes are requested, and the mask is left 0 x 0.
 */
#include "MatrixTestSupport.h"
#include "support/ByteStream.h"

namespace matrix_test {
namespace {

using matrix::MatrixMask;
using test_support::Access;
using test_support::ByteReader;
using test_support::ByteWriter;
using test_support::Hex;

// A 5 x 2 mask: rows of 8 bytes (5 rounded up to whole words), padding
// included.
const char* const kFiveByTwo =
    "05000000 02000000"
    "FF000000 00000000"
    "00000000 80000000";

// A stride of 8 times 2 rows gives 16 row bytes after the 8 size bytes, and Write reports record
// version 100.
TEST(MaskRecord, FiveByTwoIsTwentyFourBytes)
{
    MatrixMask mask;
    Fit(mask, 5, 2);
    mask.SetValue(0xFF, {0, 0});
    mask.SetValue(0x80, {4, 1});
    ByteWriter writer(Access::BytesOnly);
    int version = 0;
    EXPECT_TRUE(mask.Write(&writer, &version));
    EXPECT_EQ(version, 100);
    EXPECT_EQ(writer.bytes, Hex(kFiveByTwo));
}

TEST(MaskRecord, ReadRestoresSizeAndBytesButNotTheFlag)
{
    ByteReader reader(Hex(kFiveByTwo), Access::BytesOnly);
    MatrixMask mask;
    // The record version passed in is 7, and the same layout is still read.
    EXPECT_TRUE(mask.Read(&reader, 7));
    const matrix::MaskBitmap& bitmap = *mask.GetBitmap();
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Stride(), 8);
    EXPECT_EQ(bitmap.ByteSize(), 16u);
    EXPECT_EQ(bitmap.Row(0)[0], 0xFF);
    EXPECT_EQ(bitmap.Row(1)[4], 0x80);
    // The 24 bytes requested are the 8 size bytes and the 16 padded row bytes, with nothing read
    // beyond them.
    EXPECT_EQ(reader.requested, 24u);
    EXPECT_FALSE(mask.HasSelection());
    // RecalcBounds scans the given rectangle, and the two set cells at (0, 0) and (4, 1) then span
    // {0, 0, 5, 2} with exclusive right and bottom edges.
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 0, 0}));
    mask.RecalcBounds({0, 0, 5, 2});
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 5, 2}));
}

// A 0 x 0 mask writes only its two zero size fields and no row bytes.
TEST(MaskRecord, EmptyMaskIsItsSizeAlone)
{
    MatrixMask mask;
    ByteWriter writer(Access::BytesOnly);
    int version = 0;
    mask.Write(&writer, &version);
    EXPECT_EQ(writer.bytes, Hex("00000000 00000000"));
}

// name labels the case in failure output, and record is the hex of every byte the reader will
// hold.
struct HostileSize {
    const char* name;
    const char* record;
};

// Lets the test framework print a case by its name rather than by its raw bytes.
void PrintTo(const HostileSize& c, std::ostream* out) { *out << c.name; }


class HostileMaskRecord : public ::testing::TestWithParam<HostileSize> {};

// The stored size is refused before any data is read or memory taken, when
// it is impossible or when its data is more than the reader still holds; the
// mask that had content is left empty and consistent.
TEST_P(HostileMaskRecord, IsRefusedAndLeavesTheMaskEmpty)
{
    MatrixMask mask;
    Fit(mask, 3, 3);
    mask.FillRect(255, {0, 0, 3, 3});
    ByteReader reader(Hex(GetParam().record), Access::BytesOnly);
    EXPECT_FALSE(mask.Read(&reader, 100)) << GetParam().name;
    // Only the two size fields are requested, so the size is judged before any row data is read.
    EXPECT_EQ(reader.requested, 8u);
    // The 3 x 3 content from before the read is dropped rather than kept beside the refused size.
    EXPECT_EQ(mask.GetBitmap()->Width(), 0);
    EXPECT_EQ(mask.GetBitmap()->Height(), 0);
    EXPECT_EQ(mask.GetBitmap()->ByteSize(), 0u);
    EXPECT_FALSE(mask.HasSelection());
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{0, 0, 0, 0}));
    // Drawing on the emptied mask selects nothing, even a flood fill with no model, so no
    // operation reaches rows that no longer exist.
    mask.FillRect(255, {0, 0, 3, 3});
    mask.FloodFill(255, nullptr, {0, 0}, 1);
    EXPECT_FALSE(mask.HasSelection());
}

// The last three sizes are legal but the record lacks their rows: 1 x 1 needs one 4-byte row and
// has none, 5 x 2 needs 16 bytes and has 15, and 4096 x 4096 needs 16,777,216 bytes and has 12.
INSTANTIATE_TEST_SUITE_P(Table, HostileMaskRecord,
                         ::testing::Values(HostileSize{"negative width", "FFFFFFFF 02000000"},
                                           HostileSize{"negative height", "05000000 FBFFFFFF"},
                                           HostileSize{"smallest int width", "00000080 01000000"},
                                           HostileSize{"product past 32 bits", "00000100 00000100"},
                                           HostileSize{"largest width and height", "FFFFFF7F FFFFFF7F"},
                                           HostileSize{"row wider than any bitmap", "FFFFFF7F 00000000"},
                                           HostileSize{"just past the largest bitmap", "00400000 01400000"},
                                           HostileSize{"no cells but a side past the limit", "00000000 FFFFFF7F"},
                                           HostileSize{"one row past the longest side", "01400000 01000000"},
                                           HostileSize{"4096 x 4096 in 20 bytes",
                                                       "00100000 00100000 00000000 00000000 00000000"},
                                           HostileSize{"5 x 2 one byte short",
                                                       "05000000 02000000 FF000000 00000000 00000000 800000"},
                                           HostileSize{"1 x 1 without data", "01000000 01000000"}));

TEST(MaskRecord, LargestBitmapSizeIsAccepted)
{
    // Rows are rounded up to whole words before multiplying, so 16381 columns cost as much as
    // 16384, and 16384 x 16384 gives 2^28 bytes. One more row, or a side of 16385 even with no
    // cells, gives -1.
    EXPECT_EQ(matrix::MaskBitmap::BytesFor(16384, 16384), int64_t{1} << 28);
    EXPECT_EQ(matrix::MaskBitmap::BytesFor(16384, 16385), -1);
    EXPECT_EQ(matrix::MaskBitmap::BytesFor(16381, 16384), int64_t{1} << 28);
    EXPECT_EQ(matrix::MaskBitmap::BytesFor(16385, 0), -1) << "a side past the limit, even without cells";
}

// A side of 0 leaves no cell, whatever the other side up to the longest a
// grid may have: the mask is then
// 0 x 0, and no operation walks the empty rows or columns.
TEST(MaskRecord, SizesWithoutCellsGiveAnEmptyMask)
{
    // Each of the three sizes has a zero side.
    for (const char* size : {"E8030000 00000000", "00000000 00400000", "00000000 00000000"}) {
        ByteReader reader(Hex(size), Access::BytesOnly);
        MatrixMask mask;
        EXPECT_TRUE(mask.Read(&reader, 100)) << size;
        EXPECT_EQ(mask.GetBitmap()->Width(), 0) << size;
        EXPECT_EQ(mask.GetBitmap()->Height(), 0) << size;
        EXPECT_EQ(mask.GetBitmap()->ByteSize(), 0u) << size;
        // With a null model and rectangles 2^30 cells wide, each operation must still find no row
        // to write.
        mask.InvertSelection(nullptr);
        mask.SelectAll(nullptr, true);
        mask.FillRect(255, {0, 0, 1 << 30, 1 << 30});
        mask.FillEllipse(255, {0, 0, 1 << 30, 1 << 30});
        mask.FillRow(255, 0);
        EXPECT_FALSE(mask.HasSelection()) << size;
    }
}

}  // namespace
}  // namespace matrix_test
