/*
 * Drives the loader's plug-in path with entry points defined in this test program rather than in a
 * loaded module. A shared Answer, set by each test, decides what the picture-info and picture
 * calls hand back. This lets ReadPluginPicture be checked to read well-formed bitmap blocks, and
 * to refuse every malformed answer by throwing while leaving the target picture untouched. A
 * second shared record, Offer, logs what each declining plug-in is shown. The offer, path and
 * choice tests use it to check which plug-ins LoadPicture asks, in what order, and with which head
 * bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PictureLoader.h"
#include "PictureTestSupport.h"
#include "PluginPicture.h"
#include "platform/BrixException.h"
#include "support/ScratchDirectory.h"

namespace {

using namespace pictures_test;
using picture_plugin::LocalHandle;

// The exact refusal text expected from the cases marked unsupported, given as hex and turned into
// bytes by Text; every other refusal must differ from it.
constexpr const char* kUnsupportedFormatHex = "8354837c815b836782b582c882a283748348815b837d8362836782c582b7";

// ---- A plug-in in the test program whose answers each test sets ------------

struct Answer {
    // The defaults describe a successful 3 x 2 answer; infoResult and pictureResult are what the
    // two calls return, and blocks are handed out even when those results report failure.
    int32_t infoResult = picture_plugin::kSucceeded;
    int32_t width = 3;
    int32_t height = 2;
    // When set, picture info also hands out a text block, which the reader must free as well.
    bool text = false;
    int32_t pictureResult = picture_plugin::kSucceeded;
    std::optional<std::string> header;  // null handle when absent
    std::optional<std::string> rows;
    // When set, the rows handle is the header handle itself, so one block arrives twice.
    bool sameBlockTwice = false;
};

Answer& Given()
{
    // One answer shared by the entry points and the test body; the entry points take no context,
    // so each test assigns it before any call.
    static Answer answer;
    return answer;
}

LocalHandle Block(const std::string& bytes)
{
    // Each call allocates a fresh block that the reader takes over; nothing here frees it, so a
    // block left unfreed shows up as a leak.
    LocalHandle handle = picture_plugin::LocalAlloc(bytes.size());
    std::memcpy(picture_plugin::LocalBytes(handle), bytes.data(), bytes.size());
    return handle;
}

int32_t AnswerInfo(int32_t, char*, int32_t)
{
    return 0;
}

int32_t Accept(const char*, const void*)
{
    // Claims every file, so the reader always reaches the picture-info and picture calls.
    return 1;
}

int32_t AnswerPictureInfo(const char*, int32_t, uint32_t, picture_plugin::PictureInfo* info)
{
    *info = {Given().width, Given().height, Given().text ? Block("a picture") : nullptr};
    // The text block is allocated before the result is returned, so even a failing call can hand
    // one over.
    return Given().infoResult;
}

int32_t AnswerPicture(const char*, int32_t, uint32_t, LocalHandle* header, LocalHandle* rows,
                      picture_plugin::ProgressFunction, int32_t)
{
    *header = Given().header ? Block(*Given().header) : nullptr;
    *rows = Given().sameBlockTwice ? *header : Given().rows ? Block(*Given().rows) : nullptr;
    // The blocks are set whatever pictureResult says, so a refusal after a failed call must still
    // free them.
    return Given().pictureResult;
}

const route_map::PictureEntryPoints kAnswering{AnswerInfo, Accept, AnswerPictureInfo, AnswerPicture};

// ---- Answers ---------------------------------------------------------------

// The header block holds the information header and the colour table.
Answer Bitmap(const StoredPicture& picture, uint16_t bits, const std::vector<uint32_t>& table, bool topDown)
{
    // coloursUsed is the table's length, so the header states exactly as many entries as the
    // header block carries.
    const std::string dib = DibBytes(picture, bits, table, topDown, static_cast<uint32_t>(table.size()));
    // Splits where the rows begin: 40 + 4 * 16 = 104 bytes for the 16-entry tables, and just the
    // 40-byte information header for true colour.
    const std::size_t rowsAt = 40 + 4 * table.size();
    Answer answer;
    answer.width = picture.width;
    answer.height = picture.height;
    answer.header = dib.substr(0, rowsAt);
    answer.rows = dib.substr(rowsAt);
    return answer;
}

const StoredPicture kColours{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000}};
// Indices 1 to 6 into Colours(), so an indexed case reads 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
// 0x00FFFF, 0xFF00FF.
const StoredPicture kIndices{3, 2, {1, 2, 3, 4, 5, 6}};

Answer TrueColour()
{
    return Bitmap(kColours, 24, {}, false);
}

template <class Change>
Answer TrueColourWith(Change change)
{
    Answer answer = TrueColour();
    change(answer);
    return answer;
}

struct AnswerCase {
    const char* name;
    Answer answer;
    bool accepted;
    // Marks the cases whose refusal must be exactly the unsupported-format text; other refusals
    // must carry some other message.
    bool unsupported = false;
};

// At 24 bits a 3-pixel row takes (3 * 24 + 31) / 32 * 4 = 12 bytes, so the good rows block holds
// 24 and rows_short_by_a_byte leaves 23. The narrower and lower cases make picture info disagree
// with the size in the header block. Offsets 14 and 16 of the information header are the bit count
// and the compression field.
const AnswerCase kAnswers[] = {
    {"true_colour_bottom_up", TrueColour(), true},
    {"true_colour_top_down", Bitmap(kColours, 24, {}, true), true},
    {"four_bytes_a_pixel", Bitmap(kColours, 32, {}, false), true},
    {"colour_table_of_four_bits", Bitmap(kIndices, 4, Colours(), true), true},
    {"colour_table_of_eight_bits", Bitmap(kIndices, 8, Colours(), false), true},
    {"with_a_text_about_the_picture", TrueColourWith([](Answer& a) { a.text = true; }), true},
    {"picture_info_fails", TrueColourWith([](Answer& a) { a.infoResult = picture_plugin::kFailed; }), false},
    {"width_zero", TrueColourWith([](Answer& a) { a.width = 0; }), false},
    {"height_negative", TrueColourWith([](Answer& a) { a.height = -2; }), false},
    {"width_past_the_limit", TrueColourWith([](Answer& a) { a.width = 16385; }), false},
    {"height_largest_int", TrueColourWith([](Answer& a) { a.height = INT32_MAX; }), false},
    {"picture_fails_with_blocks", TrueColourWith([](Answer& a) { a.pictureResult = 7; }), false},
    {"null_header", TrueColourWith([](Answer& a) { a.header.reset(); }), false},
    {"null_rows", TrueColourWith([](Answer& a) { a.rows.reset(); }), false},
    {"null_both",
     TrueColourWith([](Answer& a) {
         a.header.reset();
         a.rows.reset();
     }),
     false},
    {"same_block_twice", TrueColourWith([](Answer& a) { a.sameBlockTwice = true; }), false},
    {"header_short_of_forty_bytes", TrueColourWith([](Answer& a) { a.header->resize(39); }), false},
    {"colour_table_past_the_header_block",
     TrueColourWith([](Answer& a) {
         // An 8-bit picture with a 16-entry table, whose header block is then cut to hold 15
         // entries, one short of the count the header states.
         a = Bitmap(kIndices, 8, Colours(), false);
         a.header->resize(40 + 4 * 15);
     }),
     false},
    {"rows_short_by_a_byte", TrueColourWith([](Answer& a) { a.rows->pop_back(); }), false},
    {"bitmap_narrower_than_told", TrueColourWith([](Answer& a) { a.width = 4; }), false},
    {"bitmap_lower_than_told", TrueColourWith([](Answer& a) { a.height = 1; }), false},
    {"bitmap_of_sixteen_bits", TrueColourWith([](Answer& a) { Put16(*a.header, 14, 16); }), false, true},
    {"compressed_bitmap", TrueColourWith([](Answer& a) { Put32(*a.header, 16, 1); }), false, true},
};

class PluginAnswerTest : public testing::TestWithParam<AnswerCase> {};

// Blocks left unfreed are caught by the leak checker of the sanitizer build.
TEST_P(PluginAnswerTest, IsReadOrRefusedAndEveryBlockIsFreed)
{
    // The answer must be in place before the reader calls any entry point.
    Given() = GetParam().answer;
    ql::TImage32Buffer picture;
    FillWithSentinel(picture);
    std::string refusal = "accepted";
    try {
        // Refusals arrive as brix_exception; the message is kept so it can be compared with the
        // unsupported-format text.
        route_map::ReadPluginPicture(kAnswering, Chunk("file bytes"), picture);
    } catch (const brix_exception& failure) {
        refusal = failure.what();
    }
    if (GetParam().accepted) {
        EXPECT_EQ(refusal, "accepted");
        EXPECT_EQ(picture.Get()->width, 3);
        EXPECT_EQ(picture.Get()->height, 2);
        // A header block longer than 40 bytes carries a colour table, so those cases decode to the
        // colours of kIndices. The rest decode kColours, with alpha set to 0xFF and the 0x99 byte
        // of 32-bit pixels dropped.
        const std::vector<Pixel> expected =
            GetParam().answer.header->size() > 40
                ? std::vector<Pixel>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF}
                : std::vector<Pixel>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF, 0xFF000000};
        EXPECT_EQ(Pixels(*picture.Get()), expected);
    } else {
        EXPECT_NE(refusal, "accepted");
        // The unsupported cases must give exactly that text, and no other case may give it.
        EXPECT_EQ(refusal == Text(kUnsupportedFormatHex), GetParam().unsupported) << refusal;
        EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PluginAnswerTest, testing::ValuesIn(kAnswers),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// ---- What the plug-ins are offered -----------------------------------------

struct Offer {
    // Every path passed to a declining plug-in, in call order, and the head bytes of the latest
    // call.
    std::vector<std::string> paths;
    std::vector<uint8_t> head;
};

Offer& Offered()
{
    static Offer offer;
    return offer;
}

int32_t Decline(const char* path, const void* head)
{
    Offered().paths.push_back(path);
    const auto* bytes = static_cast<const uint8_t*>(head);
    // Copies the whole head of kHeadSize bytes, so the test can see what lies past the end of a
    // short file.
    Offered().head.assign(bytes, bytes + picture_plugin::kHeadSize);
    // Declining makes the loader go on to the next plug-in, or fail when none is left.
    return 0;
}

const route_map::PictureEntryPoints kDeclining{AnswerInfo, Decline, AnswerPictureInfo, AnswerPicture};

route_map::PicturePlugins Plugins(std::initializer_list<route_map::PictureEntryPoints> entries)
{
    route_map::PicturePlugins plugins;
    for (const auto& entry : entries)
        plugins.emplace_back(nullptr, entry);
    return plugins;
}

class PluginOfferTest : public testing::TestWithParam<std::size_t> {};

TEST_P(PluginOfferTest, IsSupportedSeesAHeadOfTheProtocolsLengthZerosAfterTheFile)
{
    test_support::ScratchDirectory directory("pictures");
    std::string bytes(GetParam(), '\0');
    // The bytes run from 1 to 251 and are never zero, so any zero in the head past the file's end
    // can only be padding.
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(at % 251 + 1);
    const std::string path = directory.Write("picture.dat", bytes).string();
    Offered() = {};
    ql::TImage32Buffer picture;
    // The .dat name keeps the bitmap reader out and the only plug-in declines, so the load fails
    // after one offer.
    EXPECT_FALSE(route_map::LoadPicture(path, Plugins({kDeclining}), picture));

    ASSERT_EQ(Offered().paths, std::vector<std::string>{path});
    // A 3000-byte file is compared over the head's whole length and no zeros are expected; a
    // 1-byte file is compared over one byte, and the rest of the head must be zeros.
    const std::size_t kept = std::min<std::size_t>(GetParam(), picture_plugin::kHeadSize);
    EXPECT_EQ(std::string(Offered().head.begin(), Offered().head.begin() + static_cast<long>(kept)),
              bytes.substr(0, kept));
    EXPECT_EQ(std::vector<uint8_t>(Offered().head.begin() + static_cast<long>(kept), Offered().head.end()),
              std::vector<uint8_t>(picture_plugin::kHeadSize - kept, 0));
}

INSTANTIATE_TEST_SUITE_P(FileSizes, PluginOfferTest, testing::Values(1, 100, 2047, 2048, 3000),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "_bytes";
                         });

struct PathCase {
    const char* name;
    const char* relative;
    bool readAsBitmap;
};

// Only a last extension of bmp, in any letter case, counts; bmp on a directory or before a later
// dot does not.
const PathCase kPaths[] = {
    {"bmp_extension", "picture.bmp", true},
    {"upper_case_extension", "picture.BMP", true},
    {"no_dot", "picture", false},
    {"other_extension", "picture.dib", false},
    {"bmp_before_the_last_dot", "picture.bmp.old", false},
    {"dot_only_in_a_directory", "folder.bmp/picture", false},
};

class PluginPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(PluginPathTest, OnlyABmpExtensionIsReadAsABitmapAndTheRestGoesToThePlugins)
{
    test_support::ScratchDirectory directory("pictures");
    // Every file holds a valid bitmap, so the name alone decides whether the built-in reader takes
    // it or the declining plug-in is asked once.
    const std::string path = directory.Write(GetParam().relative, SmallBitmapFile()).string();
    Offered() = {};
    ql::TImage32Buffer picture;
    EXPECT_EQ(route_map::LoadPicture(path, Plugins({kDeclining}), picture), GetParam().readAsBitmap);
    EXPECT_EQ(Offered().paths.size(), GetParam().readAsBitmap ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Paths, PluginPathTest, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(PluginChoice, TheFirstPluginThatAcceptsReadsAndNoLaterOneIsAsked)
{
    test_support::ScratchDirectory directory("pictures");
    const std::string path = directory.Write("picture.dat", "anything").string();
    Offered() = {};
    // The answering plug-in returns the good 3 x 2 bitmap.
    Given() = TrueColour();
    ql::TImage32Buffer picture;
    // The first decliner is asked and logs one path; the answerer then reads, so the second
    // decliner is never offered the file.
    ASSERT_TRUE(route_map::LoadPicture(path, Plugins({kDeclining, kAnswering, kDeclining}), picture));
    EXPECT_EQ(Offered().paths.size(), 1u);
    EXPECT_EQ(Pixels(*picture.Get()), (std::vector<Pixel>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456,
                                                          0xFFFFFFFF, 0xFF000000}));

    // The picture call now fails while still handing over its blocks.
    Given().pictureResult = picture_plugin::kFailed;
    Offered() = {};
    FillWithSentinel(picture);
    EXPECT_FALSE(route_map::LoadPicture(path, Plugins({kAnswering, kDeclining}), picture))
        << "the accepting plug-in's failure is the load's";
    // The answerer comes first and its failure ends the load, so the decliner behind it logs
    // nothing.
    EXPECT_TRUE(Offered().paths.empty());
    EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
}

TEST(PluginChoice, AFileNoPluginAcceptsIsRefused)
{
    test_support::ScratchDirectory directory("pictures");
    const std::string path = directory.Write("picture.dat", "anything").string();
    ql::TImage32Buffer picture;
    FillWithSentinel(picture);
    EXPECT_FALSE(route_map::LoadPicture(path, Plugins({kDeclining, kDeclining}), picture));
    // An empty plug-in list refuses the file too, without touching the picture.
    EXPECT_FALSE(route_map::LoadPicture(path, {}, picture));
    EXPECT_EQ(Pixels(*picture.Get()), SentinelPixels());
}

}  // namespace
