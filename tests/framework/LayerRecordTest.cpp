/*
 * Checks the byte record a TestLayer writes and reads. Hand-written records fix the field order
 * and encodings, round trips show which fields the record carries, and damaged records show that
 * text lengths are bounded before anything is read. Texts are stored as a 4-byte length followed
 * by that many bytes, with no terminator. The readers count requested bytes, so the oversized and
 * truncated cases can tell a read that checks a length first from one that asks for whatever the
 * length claims.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TestLayerKind.h"
#include "support/ByteStream.h"

namespace framework_test {
namespace {

using test_support::ByteReader;
using test_support::ByteWriter;
using test_support::Hex;

// name length, name, text 1 length, text 1, text 2 length, text 2, flag,
// position x and y, opacity, visible.
const char kNewLayerRecord[] =
    "00000000 00000000 00000000 00 00000000 00000000 ff000000 01";

// Name "背景" (Shift-JIS 94 77 8C 69), text 1 "a", text 2 empty, flag set,
// position (-2, 300), opacity 128, hidden.
const char kNamedLayerRecord[] =
    "04000000 94778c69 01000000 61 00000000 01 feffffff 2c010000 80000000 00";

// EXPECT rather than ASSERT, so a failed Write is reported but its bytes are still returned for
// comparison.
std::vector<uint8_t> Written(ql::ILayer& layer, int* version)
{
    ByteWriter writer;
    EXPECT_TRUE(layer.Write(&writer, version));
    return writer.bytes;
}

TEST(LayerRecordTest, NewLayerWritesTheTwentySixByteRecord)
{
    TestLayer layer;
    int version = 0;
    const std::vector<uint8_t> bytes = Written(layer, &version);
    // 26 bytes: three 4-byte text lengths, the 1-byte flag, x and y of 4 bytes each, the 4-byte
    // opacity and the 1-byte visible flag.
    EXPECT_EQ(bytes.size(), 26u);
    EXPECT_EQ(bytes, Hex(kNewLayerRecord));
    EXPECT_EQ(version, 100);
}

TEST(LayerRecordTest, NamedLayerWritesItsFieldsInOrder)
{
    TestLayer layer;
    layer.SetName("背景");
    layer.SetTextAttribute1("a");
    layer.SetFlagAttribute(true);
    const ql::Point position{-2, 300};
    layer.SetPosition(&position);
    layer.SetOpacity(128);
    layer.SetVisible(false);
    int version = 0;
    EXPECT_EQ(Written(layer, &version), Hex(kNamedLayerRecord));
}

TEST(LayerRecordTest, ReadTakesTheFieldsOfAHandWrittenRecord)
{
    TestLayer layer;
    ByteReader reader(Hex(kNamedLayerRecord));
    ASSERT_TRUE(layer.Read(&reader, 100));
    // Nothing is left over: Read consumed exactly the 31 bytes of the record.
    EXPECT_EQ(reader.RemainingBytes(), 0);
    // The name is compared as raw bytes, so the stored bytes come back unchanged.
    EXPECT_EQ(std::string(layer.GetName()), "\x94\x77\x8c\x69");
    EXPECT_STREQ(layer.GetTextAttribute1(), "a");
    EXPECT_STREQ(layer.GetTextAttribute2(), "");
    EXPECT_TRUE(layer.GetFlagAttribute());
    ql::Point at{};
    EXPECT_EQ(*layer.GetPosition(&at), (ql::Point{-2, 300}));
    EXPECT_EQ(layer.GetOpacity(), 128);
    EXPECT_FALSE(layer.IsVisible());
}

TEST(LayerRecordTest, ReadAcceptsAnyVersion)
{
    // Read succeeds and consumes the whole record whatever version it is given.
    for (int version : {0, 100, 12345}) {
        TestLayer layer;
        ByteReader reader(Hex(kNewLayerRecord));
        EXPECT_TRUE(layer.Read(&reader, version));
        EXPECT_EQ(reader.RemainingBytes(), 0);
    }
}

TEST(LayerRecordTest, RoundTripRestoresTheSavedFieldsOnly)
{
    TestLayer original;
    original.SetName("name");
    original.SetTextAttribute1("first");
    original.SetTextAttribute2("second");
    original.SetFlagAttribute(true);
    const ql::Point position{12, -34};
    const ql::Point origin{5, 6};
    original.SetPosition(&position);
    original.SetOrigin(&origin);
    original.SetOpacity(77);
    original.SetVisible(false);
    original.SetTransientFlag(false);
    original.SetModified();
    int version = 0;
    ByteReader reader(Written(original, &version));

    TestLayer copy;
    ASSERT_TRUE(copy.Read(&reader, version));
    EXPECT_EQ(reader.RemainingBytes(), 0);
    EXPECT_STREQ(copy.GetName(), "name");
    EXPECT_STREQ(copy.GetTextAttribute1(), "first");
    EXPECT_STREQ(copy.GetTextAttribute2(), "second");
    EXPECT_TRUE(copy.GetFlagAttribute());
    ql::Point at{};
    EXPECT_EQ(*copy.GetPosition(&at), position);
    EXPECT_EQ(copy.GetOpacity(), 77);
    EXPECT_FALSE(copy.IsVisible());
    // Origin, transient flag and modified state are not in the record. The copy keeps a new
    // layer's (0, 0), true and unmodified, though the original held other values.
    EXPECT_EQ(*copy.GetOrigin(&at), (ql::Point{0, 0}));
    EXPECT_TRUE(copy.GetTransientFlag());
    EXPECT_FALSE(copy.IsModified());
}

TEST(LayerRecordTest, LongestTextRoundTrips)
{
    TestLayer original;
    // 1023 bytes is the longest text a record may hold; the name1024 case shows 1024 is refused.
    const std::string longest(1023, 'n');
    original.SetName(longest.c_str());
    int version = 0;
    ByteReader reader(Written(original, &version));
    TestLayer copy;
    ASSERT_TRUE(copy.Read(&reader, version));
    EXPECT_EQ(std::string(copy.GetName()), longest);
}

// A stored text length beyond 1023 bytes, or beyond what the reader still
// holds, refuses the record: nothing of it is taken, and the reader is not
// asked for the bytes the length claims.
struct OversizedCase {
    const char* label;
    std::vector<uint8_t> record;
    size_t mostBytesRead;
};

void PrintTo(const OversizedCase& c, std::ostream* out) { *out << c.label; }

// Concatenates the parts in order into one record.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

class LayerRecordOversizedTest : public ::testing::TestWithParam<OversizedCase> {};

TEST_P(LayerRecordOversizedTest, RecordIsRefusedAndTheLayerKeptAsItWas)
{
    const OversizedCase& c = GetParam();
    TestLayer layer;
    layer.SetName("kept");
    layer.SetOpacity(9);
    ByteReader reader(c.record);
    EXPECT_FALSE(layer.Read(&reader, 100));
    // mostBytesRead counts the bytes up to and including the bad length. It is 4 for the name
    // length, 9 for the name length, one name byte and the text 1 length, and 12 for three
    // lengths.
    EXPECT_LE(reader.requested, c.mostBytesRead);
    // The refusal is all or nothing: the name and opacity set above stay, and text 1 is still
    // empty.
    EXPECT_STREQ(layer.GetName(), "kept");
    EXPECT_STREQ(layer.GetTextAttribute1(), "");
    EXPECT_EQ(layer.GetOpacity(), 9);
}

// nameNegativeAsSigned holds 0x80000000, which is negative when taken as signed.
// longestText2OneByteShort claims 1023 bytes, within the bound, but only 1022 follow, so it is
// refused after its length alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerRecordOversizedTest,
    ::testing::Values(
        OversizedCase{"name1024", Join({Hex("00040000"), std::vector<uint8_t>(1024, 'x'), Hex(kNewLayerRecord)}), 4},
        OversizedCase{"nameAllOnes", Hex("ffffffff 00000000 00000000 00 00000000 00000000 ff000000 01"), 4},
        OversizedCase{"nameNegativeAsSigned", Hex("00000080 0000"), 4},
        OversizedCase{"text1AfterName", Join({Hex("01000000 41 00100000"), std::vector<uint8_t>(64, 'y')}), 9},
        OversizedCase{"text2AfterTexts", Hex("00000000 00000000 01000100 00 00000000"), 12},
        OversizedCase{"lengthOnlyInEmptyStream", Hex("00080000"), 4},
        OversizedCase{"nameBeyondTheData", Hex("10000000 41424344"), 4},
        OversizedCase{"text1BeyondTheData", Hex("01000000 41 05000000 6162"), 9},
        OversizedCase{"longestText2OneByteShort",
                      Join({Hex("00000000 00000000 ff030000"), std::vector<uint8_t>(1022, 'z')}), 12}),
    [](const auto& info) { return std::string(info.param.label); });

// Cut short anywhere, a record is read without trusting what is missing: no
// read runs past the lengths of the complete record, and the texts stay
// within their bound. A text cut short is refused, as the reader tells where
// its data ends; for the other fields the layer takes what the reader hands
// it.
TEST(LayerRecordTest, TruncatedRecordsAreReadWithinBounds)
{
    const std::vector<uint8_t> full = Hex(kNamedLayerRecord);
    // cut runs from 0 to 30, one short of the 31-byte record, and each prefix is read into a new
    // layer.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        TestLayer layer;
        ByteReader reader(std::vector<uint8_t>(full.begin(), full.begin() + cut));
        // The result is not checked; only the bounds below are asserted.
        layer.Read(&reader, 100);
        EXPECT_LE(reader.requested, full.size());
        // 4 and 1 are the full lengths of the stored name and text 1.
        EXPECT_LE(std::string(layer.GetName()).size(), 4u);
        EXPECT_LE(std::string(layer.GetTextAttribute1()).size(), 1u);
    }
}

}  // namespace
}  // namespace framework_test
