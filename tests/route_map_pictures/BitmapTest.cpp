/*
 * Tests the bitmap reader across every supported bit depth, colour table sizing, damaged headers,
 * and files that cannot be opened or mapped. Each file is built in memory with BitmapFile and
 * damaged in place with Put16 and Put32 at the standard header offsets. It is then read from a
 * memory chunk through ReadBitmapFile, or from a scratch file through ReadPicture and LoadPicture.
 * Each refusal is checked by its exception message, by LoadPicture returning false, and by the
 * picture still holding the sentinel content it was filled with beforehand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "BitmapFile.h"
#include "PictureLoader.h"
#include "PictureTestSupport.h"
#include "platform/BrixException.h"
#include "support/Allocation.h"
#include "support/ScratchDirectory.h"

namespace {

using namespace pictures_test;

// The expected refusal messages, held as hex and turned into text with Text before comparing.
constexpr const char* kUnsupportedFormatHex = "8354837c815b836782b582c882a283748348815b837d8362836782c582b7";
constexpr const char* kFileNotFoundHex = "837483408343838b82aa8ca982c282a982e882dc82b982f13a20";
constexpr const char* kMappingFailedHex = "837483408343838b82cc837d836283738393834f82c98eb8947382b582dc82b582bd";

// What a refused read said.
std::string Refusal(const std::function<void()>& read)
{
    // Only brix_exception is caught, so any other exception escapes and fails the test. A read
    // that returns normally gives "accepted", which no expected message equals.
    try {
        read();
    } catch (const brix_exception& refusal) {
        return refusal.what();
    }
    return "accepted";
}

struct Depth {
    const char* name;
    uint16_t bits;
    // The header's colours-used field as written. With 0 the reader picks the table size for the
    // depth, which the four-bit test below relies on.
    uint32_t coloursUsed;
    std::size_t tableSize;  // 0: the pixels are colours
};

// A 5 x 3 picture: odd widths leave part of a byte and padding in each row.
StoredPicture PictureFor(const Depth& depth)
{
    StoredPicture picture{5, 3, {}};
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            // The value steps by one across a row and by two down the rows, so the rows differ and
            // a swapped row order shows. For example, pixel (4, 2) with a two-entry table gets (4
            // + 4) % 2 = 0.
            const std::size_t at = static_cast<std::size_t>(x + 2 * y);
            picture.values.push_back(depth.tableSize ? static_cast<uint32_t>(at % depth.tableSize)
                                                     : Colours()[at % Colours().size()]);
        }
    }
    return picture;
}

std::vector<uint32_t> TableFor(const Depth& depth)
{
    return std::vector<uint32_t>(Colours().begin(), Colours().begin() + static_cast<long>(depth.tableSize));
}

std::vector<Pixel> ExpectedPixels(const Depth& depth)
{
    std::vector<Pixel> pixels;
    for (uint32_t value : PictureFor(depth).values)
        pixels.push_back(0xFF000000 | (depth.tableSize ? Colours()[value] : value));
    return pixels;
}

class BitmapDepthTest : public testing::TestWithParam<Depth> {};

TEST_P(BitmapDepthTest, BottomUpAndTopDownLoadTheSamePicture)
{
    const Depth& depth = GetParam();
    // The same values are written in both row orders and must read back identically, so a reader
    // that mixed up the order fails one of the two passes.
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        ql::TImage32Buffer picture;
        route_map::ReadBitmapFile(
            Chunk(BitmapFile(PictureFor(depth), depth.bits, TableFor(depth), topDown, depth.coloursUsed)), picture);
        EXPECT_EQ(picture.Get()->width, 5);
        EXPECT_EQ(picture.Get()->height, 3);
        EXPECT_EQ(Pixels(*picture.Get()), ExpectedPixels(depth));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, BitmapDepthTest,
                         testing::Values(Depth{"mono", 1, 0, 2}, Depth{"four_colours", 2, 0, 4},
                                         Depth{"sixteen_colours", 4, 0, 16}, Depth{"eight_bits_16_used", 8, 16, 16},
                                         Depth{"eight_bits_3_used", 8, 3, 3}, Depth{"true_colour", 24, 0, 0},
                                         Depth{"true_colour_with_fourth_byte", 32, 0, 0}),
                         [](const testing::TestParamInfo<Depth>& info) { return info.param.name; });

TEST(BitmapColourTable, FourBitsWithColoursUsedZeroTakeSixteenEntries)
{
    // The single pixel uses index 15, the last of sixteen entries. It reads correctly only if
    // colours-used 0 at four bits makes the reader take all sixteen.
    const StoredPicture lastEntry{1, 1, {15}};
    ql::TImage32Buffer picture;
    route_map::ReadBitmapFile(Chunk(BitmapFile(lastEntry, 4, Colours(), false, 0)), picture);
    EXPECT_EQ(Pixels(*picture.Get()), std::vector<Pixel>{0xFF123456}) << "entry 15 of 16";

    const std::string twoEntriesOnly = BitmapFile(lastEntry, 4, {0x000000, 0xFFFFFF}, false, 0);
    // The sentinel goes in first, so a refused read that still wrote pixels is caught by the check
    // below.
    FillWithSentinel(picture);
    EXPECT_NE(Refusal([&] { route_map::ReadBitmapFile(Chunk(twoEntriesOnly), picture); }), "accepted")
        << "sixteen entries do not fit before the rows";
    EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
}

TEST(BitmapColourTable, IndicesPastTheEntriesUsedGiveBlack)
{
    ql::TImage32Buffer picture;
    // Only two entries are in use. Indices 0 and 1 take their table colours with alpha added, and
    // index 200 lies past them and must read as 0xFF000000.
    route_map::ReadBitmapFile(Chunk(BitmapFile({3, 1, {0, 1, 200}}, 8, {0xFF0000, 0x00FF00}, false, 2)), picture);
    EXPECT_EQ(Pixels(*picture.Get()), (std::vector<Pixel>{0xFFFF0000, 0xFF00FF00, 0xFF000000}));
}

TEST(BitmapRefusal, SixteenBitsAreAnUnsupportedFormatAndThePictureKeepsItsContent)
{
    test_support::ScratchDirectory directory("pictures");
    std::string file = BitmapFile({2, 1, {0, 0}}, 24, {}, false, 0);
    // Offset 28 is the bits-per-pixel field. Writing 16 over the 24 the file was built with must
    // be refused as unsupported, not as damage.
    Put16(file, 28, 16);
    const std::string path = directory.Write("sixteen.bmp", file).string();

    ql::TImage32Buffer picture;
    FillWithSentinel(picture);
    EXPECT_EQ(Refusal([&] { route_map::ReadPicture(path, {}, picture); }), Text(kUnsupportedFormatHex));
    EXPECT_FALSE(route_map::LoadPicture(path, {}, picture));
    EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    bool unsupported;  // refused as an unsupported format rather than as damage
};

// Each starts from a 3 x 2 bitmap of 8 bits a pixel with a 4-entry table
// (rows at 70, 4 bytes each, file of 78 bytes).
std::string EightBitFile()
{
    // 14 bytes of file header, 40 of info header and 16 of table (4 entries of 4 bytes) place the
    // rows at 70. Two rows of 3 index bytes, each padded to 4, bring the file to 78 bytes.
    return BitmapFile({3, 2, {0, 1, 2, 3, 0, 1}}, 8, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, false, 4);
}

// The offsets are the standard BMP header fields: 10 the row offset, 14 the info header size, 18
// the width, 22 the height, 28 the bits per pixel, 30 the compression and 46 the colours used. An
// offset of 53 is one short of 14 + 40. Five entries end at 54 + 20 = 74, past 70. Colours-used 0
// at 8 bits means 256 entries (1024 bytes). A height of -2^31 has no positive int32.
const Damage kDamages[] = {
    {"empty", [](std::string& f) { f.clear(); }, false},
    {"shorter_than_the_file_header", [](std::string& f) { f.resize(13); }, false},
    {"no_bm_signature", [](std::string& f) { f[0] = 'P'; }, false},
    {"offset_negative", [](std::string& f) { Put32(f, 10, 0x80000000u); }, false},
    {"offset_inside_the_file_header", [](std::string& f) { Put32(f, 10, 10); }, false},
    {"offset_past_the_end", [](std::string& f) { Put32(f, 10, 79); }, false},
    {"offset_leaves_no_room_for_the_header", [](std::string& f) { Put32(f, 10, 53); }, false},
    {"header_size_past_the_offset", [](std::string& f) { Put32(f, 14, 0x80000000u); }, false},
    {"core_header", [](std::string& f) { Put32(f, 14, 12); }, true},
    {"width_zero", [](std::string& f) { Put32(f, 18, 0); }, false},
    {"width_negative", [](std::string& f) { Put32(f, 18, 0xFFFFFFFDu); }, false},
    {"width_two_to_the_31", [](std::string& f) { Put32(f, 18, 0x80000000u); }, false},
    {"width_past_the_picture_limit", [](std::string& f) { Put32(f, 18, 16385); }, false},
    {"height_zero", [](std::string& f) { Put32(f, 22, 0); }, false},
    {"height_most_negative", [](std::string& f) { Put32(f, 22, 0x80000000u); }, false},
    {"height_past_the_picture_limit", [](std::string& f) { Put32(f, 22, 16385); }, false},
    {"top_down_past_the_picture_limit", [](std::string& f) { Put32(f, 22, static_cast<uint32_t>(-16385)); }, false},
    {"sides_at_the_limit_in_a_small_file",
     [](std::string& f) {
         // At 8 bits a pixel these sides need 16384 x 16384 = 268435456 row bytes, far beyond a
         // 78-byte file.
         Put32(f, 18, 16384);
         Put32(f, 22, 16384);
     },
     false},
    {"bits_zero", [](std::string& f) { Put16(f, 28, 0); }, true},
    {"bits_sixteen", [](std::string& f) { Put16(f, 28, 16); }, true},
    {"bits_sixty_four", [](std::string& f) { Put16(f, 28, 64); }, true},
    {"run_length_compressed", [](std::string& f) { Put32(f, 30, 1); }, true},
    {"bit_fields", [](std::string& f) { Put32(f, 30, 3); }, true},
    {"more_colours_than_eight_bits_index", [](std::string& f) { Put32(f, 46, 257); }, false},
    {"colours_used_two_to_the_31", [](std::string& f) { Put32(f, 46, 0x80000000u); }, false},
    {"colour_table_past_the_offset", [](std::string& f) { Put32(f, 46, 5); }, false},
    {"all_colours_with_four_entries", [](std::string& f) { Put32(f, 46, 0); }, false},
    {"rows_cut_short", [](std::string& f) { f.pop_back(); }, false},
    {"rows_past_32_bits",
     [](std::string& f) {
         // At 32 bits a pixel with no table, a row takes 16384 x 4 = 65536 bytes, so the rows need
         // 1073741824 bytes from a 78-byte file.
         Put16(f, 28, 32);
         Put32(f, 46, 0);
         Put32(f, 18, 16384);
         Put32(f, 22, 16384);
     },
     false},
};

class BitmapDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(BitmapDamageTest, IsRefusedBeforeMemoryIsTakenAndThePictureKeepsItsContent)
{
    std::string file = EightBitFile();
    // Guards the offsets the cases write to, since any other layout would send the damage into
    // other fields.
    ASSERT_EQ(file.size(), 78u);
    GetParam().apply(file);
    const MemoryChunk chunk = Chunk(file);
    ql::TImage32Buffer picture;
    FillWithSentinel(picture);
    std::string refusal;
    std::size_t largest = 0;
    {
        // The watch spans only the read, so the sentinel's allocation is not counted. A largest
        // block of 1024 bytes or more means memory was sized from the damaged header.
        test_support::AllocationWatch watch;
        refusal = Refusal([&] { route_map::ReadBitmapFile(chunk, picture); });
        largest = watch.Largest();
    }
    EXPECT_NE(refusal, "accepted");
    // Only the cases marked unsupported may give the unsupported-format message. Every other
    // damage must be refused with a different one.
    EXPECT_EQ(refusal == Text(kUnsupportedFormatHex), GetParam().unsupported) << refusal;
    EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
    EXPECT_LT(largest, 1024u);
}

INSTANTIATE_TEST_SUITE_P(Headers, BitmapDamageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(BitmapDamage, TheUndamagedStartReads)
{
    ql::TImage32Buffer picture;
    // Indices 0, 1, 2, 3, 0, 1 over the four-entry table read back as opaque colours. This shows
    // each damage case fails for its damage alone.
    route_map::ReadBitmapFile(Chunk(EightBitFile()), picture);
    EXPECT_EQ(Pixels(*picture.Get()),
              (std::vector<Pixel>{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFF0000}));
}

struct FileCase {
    const char* name;
    std::function<std::string(const test_support::ScratchDirectory&)> make;  // the path
    const char* messageHex;
    // Sets whether the path is appended to the message; the empty-file case expects the text
    // alone.
    bool messageEndsWithPath;
};

const FileCase kFileCases[] = {
    {"missing", [](const test_support::ScratchDirectory& d) { return (d.Path() / "missing.bmp").string(); },
     kFileNotFoundHex, true},
    {"directory",
     [](const test_support::ScratchDirectory& d) {
         std::filesystem::create_directory(d.Path() / "folder.bmp");
         return (d.Path() / "folder.bmp").string();
     },
     kFileNotFoundHex, true},
    {"pipe",
     [](const test_support::ScratchDirectory& d) {
         const std::string path = (d.Path() / "pipe.bmp").string();
         // The pipe is expected to be refused with the same not-found message as a missing file.
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     kFileNotFoundHex, true},
    {"empty", [](const test_support::ScratchDirectory& d) { return d.Write("empty.bmp", "").string(); },
     kMappingFailedHex, false},
};

class BitmapFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(BitmapFileTest, IsRefusedWithItsMessageAndThePictureKeepsItsContent)
{
    test_support::ScratchDirectory directory("pictures");
    const std::string path = GetParam().make(directory);
    ql::TImage32Buffer picture;
    FillWithSentinel(picture);
    // For the missing case, the expected message is Text(kFileNotFoundHex) followed directly by
    // the full scratch path.
    const std::string expected = Text(GetParam().messageHex) + (GetParam().messageEndsWithPath ? path : "");
    EXPECT_EQ(Refusal([&] { route_map::ReadPicture(path, {}, picture); }), expected);
    EXPECT_FALSE(route_map::LoadPicture(path, {}, picture));
    EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
}

INSTANTIATE_TEST_SUITE_P(Files, BitmapFileTest, testing::ValuesIn(kFileCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST(BitmapFile, ReadsThroughTheFileMappingWhateverTheExtensionsCase)
{
    test_support::ScratchDirectory directory("pictures");
    // The three names differ only in the case of the extension, and each must load.
    for (const char* name : {"small.bmp", "SMALL.BMP", "Small.Bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = directory.Write(name, SmallBitmapFile()).string();
        ql::TImage32Buffer picture;
        ASSERT_TRUE(route_map::LoadPicture(path, {}, picture));
        EXPECT_EQ(Pixels(*picture.Get()), SmallBitmapPixels());
    }
}

TEST(BitmapFile, ATruncatedFileIsRefused)
{
    test_support::ScratchDirectory directory("pictures");
    std::string file = SmallBitmapFile();
    // Dropping the last byte leaves the rows one byte short of what the header implies.
    file.resize(file.size() - 1);
    const std::string path = directory.Write("cut.bmp", file).string();
    ql::TImage32Buffer picture;
    FillWithSentinel(picture);
    EXPECT_FALSE(route_map::LoadPicture(path, {}, picture));
    EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
}

}  // namespace
