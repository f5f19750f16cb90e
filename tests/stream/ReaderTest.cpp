/*
 * Checks qlpim::TReader against hand-built little-endian byte streams. A stream is sized with
 * SetSize, filled with CopyFrom, then read value by value. NextBlock frames blocks whose 4-byte
 * length counts the header-size field, the header and the payload, and it confines later reads to
 * that payload. Reads past a block or the data yield zeros and set Failed, which Rewind clears.
 * ReadObject maps 4-byte positions through the object table.
 */
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "StandardStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Reader : public testing::Test {
protected:
    void Load(const Bytes& bytes)
    {
        // SetSize must come first: CopyFrom fills exactly the size already set.
        reader.SetSize(static_cast<int>(bytes.size()));
        reader.CopyFrom(bytes.data());
    }
    void SetTable(std::initializer_list<ql::IObject*> objects)
    {
        // The list dies when this returns, so the reader has to take the positions during
        // SetObjectTable; the later reads depend on that.
        ql::TList list;
        for (ql::IObject* object : objects)
            list.Add(object);
        reader.SetObjectTable(&list);
    }
    int32_t ReadInt()
    {
        // Seeded with -1, so a 0 result shows that the reader wrote zeros rather than leaving the
        // value alone.
        int32_t value = -1;
        reader.ReadInt(&value);
        return value;
    }

    qlpim::TReader reader;
    ql::TPair first, second, third;
};

// Block of a 12-byte header (12, 1, 2) with the payload 7, then a block of a
// 4-byte header "QLNX" with the payload -1.
const Bytes kTwoBlocks = {0x14, 0, 0, 0, 0x0C, 0, 0, 0, 0x0C, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x07, 0, 0, 0,
                          0x0C, 0, 0, 0, 0x04, 0, 0, 0, 'Q', 'L', 'N', 'X', 0xFF, 0xFF, 0xFF, 0xFF};

TEST_F(Reader, ValuesComeBackFromTheirBytes)
{
    // FE FF is short -2, 01 is true, 34 12 is 0x1234, FE FF is 0xFFFE, EF BE AD DE is 0xDEADBEEF,
    // 00 00 00 80 is INT32_MIN, 02 is true as any nonzero, and 80 is the char; all 17 bytes are
    // used.
    Load({0xFE, 0xFF, 0x01, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0x00, 0x00, 0x80, 0x02, 0x80});
    int16_t s = 0;
    bool b = false;
    uint16_t us = 0;
    uint16_t us2 = 0;
    uint32_t ui = 0;
    int32_t l = 0;
    bool two = false;
    char c = 0;
    reader.ReadShort(&s);
    reader.ReadBool(&b);
    reader.ReadUShort(&us);
    reader.ReadUShort(&us2);
    reader.ReadUInt(&ui);
    reader.ReadLong(&l);
    reader.ReadBool(&two);
    reader.ReadChar(&c);
    EXPECT_EQ(s, -2);
    EXPECT_TRUE(b);
    EXPECT_EQ(us, 0x1234);
    EXPECT_EQ(us2, 0xFFFE);
    EXPECT_EQ(ui, 0xDEADBEEFu);
    EXPECT_EQ(l, INT32_MIN);
    EXPECT_TRUE(two);
    EXPECT_EQ(c, static_cast<char>(0x80));
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.StreamRemaining(), 0);
}

TEST_F(Reader, SmallHeaderBufferTakesTheFirstBytesAndSkipsTheRest)
{
    Load(kTwoBlocks);
    uint8_t header[4] = {};
    // The block's length is 20: 4 for the header-size field, 12 of header and 4 of payload. Only 4
    // header bytes fit, and the other 8 are skipped so that the payload comes next.
    reader.NextBlock(header, 4);
    EXPECT_EQ(Bytes(header, header + 4), (Bytes{0x0C, 0, 0, 0}));
    EXPECT_EQ(ReadInt(), 7);
    EXPECT_FALSE(reader.Failed());
}

TEST_F(Reader, LargeHeaderBufferKeepsItsBytesBeyondTheHeader)
{
    Load(kTwoBlocks);
    uint8_t header[16];
    std::memset(header, 0xEE, sizeof header);
    // Only the 12 header bytes are written; the last four keep 0xEE, and the 4-byte payload is
    // left to read.
    reader.NextBlock(header, 16);
    EXPECT_EQ(Bytes(header, header + 16),
              (Bytes{0x0C, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(reader.BlockRemaining(), 4);
}

TEST_F(Reader, NextBlockSkipsAnUnreadPayloadAndRewindStartsAgain)
{
    Load(kTwoBlocks);
    char header[4] = {};
    reader.NextBlock(header, 4);
    // The first block's payload was never read; NextBlock still lands on the second block, whose
    // length 12 is 4 + 4 header + 4 payload.
    reader.NextBlock(header, 4);
    EXPECT_EQ(std::memcmp(header, "QLNX", 4), 0);
    EXPECT_EQ(ReadInt(), -1);
    // Rewind returns to the very start, so the first block is found again.
    reader.Rewind();
    reader.NextBlock(header, 4);
    EXPECT_EQ(header[0], 0x0C);
    EXPECT_EQ(ReadInt(), 7);
    EXPECT_FALSE(reader.Failed());
}

TEST_F(Reader, ValuesBeforeTheFirstBlockAreReadThenTheBlock)
{
    // One byte precedes the block. Its length of 8 is the 4-byte header-size field, 2 header bytes
    // and 2 payload bytes.
    Load({0xAA, 0x08, 0, 0, 0, 0x02, 0, 0, 0, 'Q', 'L', 0x04, 0x03});
    unsigned char prefix = 0;
    reader.ReadUChar(&prefix);
    char header[2] = {};
    reader.NextBlock(header, 2);
    uint16_t payload = 0;
    reader.ReadUShort(&payload);
    EXPECT_EQ(prefix, 0xAA);
    EXPECT_EQ(std::memcmp(header, "QL", 2), 0);
    EXPECT_EQ(payload, 0x0304);
    EXPECT_FALSE(reader.Failed());
}

TEST_F(Reader, ObjectReferencesResolveByPosition)
{
    SetTable({&first, &second, &third});
    // The positions are 2, 0, 3, -1 and 0x7FFFFFFF, then only two bytes. With three entries only 0
    // to 2 resolve, and every other reference reads as null.
    Load({0x02, 0, 0, 0, 0x00, 0, 0, 0, 0x03, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0});
    ql::IObject* read[6] = {};
    for (ql::IObject*& object : read)
        reader.ReadObject(&object);
    EXPECT_EQ(read[0], &third);
    EXPECT_EQ(read[1], &first);
    EXPECT_EQ(read[2], nullptr) << "beyond the table";
    EXPECT_EQ(read[3], nullptr) << "negative";
    EXPECT_EQ(read[4], nullptr) << "far beyond the table";
    EXPECT_EQ(read[5], nullptr) << "truncated reference is not position 0";
    EXPECT_TRUE(reader.Failed());
}

TEST_F(Reader, ShorterTableKeepsEarlierPositionsBeyondIt)
{
    SetTable({&first, &second});
    // The one-entry table overwrites position 0 only, so position 1 still resolves to the earlier
    // table's second object.
    SetTable({&third});
    Load({0x00, 0, 0, 0, 0x01, 0, 0, 0});
    ql::IObject* at0 = nullptr;
    ql::IObject* at1 = nullptr;
    reader.ReadObject(&at0);
    reader.ReadObject(&at1);
    EXPECT_EQ(at0, &third);
    EXPECT_EQ(at1, &second);
}

TEST_F(Reader, SizeZeroGivesAnEmptyStream)
{
    reader.SetSize(0);
    // With size 0, CopyFrom(nullptr) copies nothing and does not fail; only the later read does.
    reader.CopyFrom(nullptr);
    EXPECT_EQ(reader.StreamRemaining(), 0);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(ReadInt(), 0);
    EXPECT_TRUE(reader.Failed());
}

TEST_F(Reader, SetSizeKeepsThePrefixAndZeroFillsWhatItAdds)
{
    Load({1, 2, 3, 4});
    // Growing from 4 to 6 keeps 1 2 3 4 and adds zeros; shrinking to 2 then leaves two bytes.
    reader.SetSize(6);
    reader.Rewind();
    uint8_t six[6];
    reader.ReadBytes(six, 6);
    EXPECT_EQ(Bytes(six, six + 6), (Bytes{1, 2, 3, 4, 0, 0}));
    reader.SetSize(2);
    reader.Rewind();
    EXPECT_EQ(reader.StreamRemaining(), 2);
}

TEST_F(Reader, NegativeSizeLeavesAnEmptyFailedStream)
{
    Load({1, 2, 3, 4});
    // A negative size fails at once and empties the stream; a later CopyFrom(nullptr) and read
    // find nothing to copy and return 0.
    reader.SetSize(-1);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.StreamRemaining(), 0);
    reader.CopyFrom(nullptr);
    EXPECT_EQ(ReadInt(), 0);
}

TEST_F(Reader, ReadPastTheDataYieldsZerosAndStaysAtTheEnd)
{
    Load({1, 2, 3});
    // Only 3 of the 4 bytes exist. The int reads 0 rather than a partial value, and the cursor
    // still moves to the end.
    EXPECT_EQ(ReadInt(), 0);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.StreamRemaining(), 0);
    uint8_t bytes[5];
    std::memset(bytes, 0xEE, sizeof bytes);
    // Even after a failed read, ReadBytes zero-fills every byte asked for past the end.
    reader.ReadBytes(bytes, 5);
    EXPECT_EQ(Bytes(bytes, bytes + 5), Bytes(5, 0));
    reader.Rewind();
    EXPECT_FALSE(reader.Failed());
}

// A record that reads more than its block gets zeros and cannot eat into
// the next block; the next block is read as written.
TEST_F(Reader, ReadPastTheBlockEndStopsAtTheBlockEnd)
{
    // Two blocks of length 8: a header-size field of 0, then 4 payload bytes each.
    Load({0x08, 0, 0, 0, 0x00, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0x08, 0, 0, 0, 0x00, 0, 0, 0, 0x05, 0x06, 0x07, 0x08});
    reader.NextBlock(nullptr, 0);
    EXPECT_EQ(ReadInt(), 0x04030201);
    int16_t beyond = -1;
    // The first block's payload is spent, so the short reads 0 and the second block's 12 bytes
    // stay untouched.
    reader.ReadShort(&beyond);
    EXPECT_EQ(beyond, 0);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.BlockRemaining(), 0);
    EXPECT_EQ(reader.StreamRemaining(), 12);
    reader.NextBlock(nullptr, 0);
    EXPECT_EQ(ReadInt(), 0x08070605);
}

TEST_F(Reader, NegativeByteCountReadsNothing)
{
    Load({1, 2, 3, 4});
    uint8_t unused = 0xEE;
    // A negative count fails without moving the cursor or writing the destination.
    reader.ReadBytes(&unused, -1);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(unused, 0xEE);
    EXPECT_EQ(reader.StreamRemaining(), 4);
}

// Damaged block framing: the header read, and where the cursor is left.
struct DamagedBlock {
    // Names the case in test output through PrintTo and in the instantiated test names.
    const char* name;
    Bytes stream;
    // Starts as 0xEE; in every case except LengthPastTheData the expected bytes are zeros, because
    // the refused header is cleared.
    Bytes header;  // what a 4-byte header buffer holds afterwards
    // What the reader reports as left in the block after NextBlock.
    int blockRemaining;
    // Where the cursor is left. LengthPastTheData keeps 1 of 11 bytes, because the block is
    // clipped to the data. HeaderLongerThanTheBlock skips the whole 12-byte block and leaves 2 of
    // 14. ZeroLength and NegativeLength step over the length field only and leave 8.
    int streamRemaining;
};

void PrintTo(const DamagedBlock& c, std::ostream* os) { *os << c.name; }

const DamagedBlock kDamagedBlocks[] = {
    {"LengthPastTheData", {0x64, 0, 0, 0, 0x02, 0, 0, 0, 0x01, 0x02, 0x07}, {0x01, 0x02, 0xEE, 0xEE}, 1, 1},
    {"NegativeLength", {0xF8, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0x01, 0x02, 0x03, 0x04}, {0, 0, 0, 0}, 0, 8},
    {"ZeroLength", {0x00, 0, 0, 0, 0x04, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD}, {0, 0, 0, 0}, 0, 8},
    {"LengthTooShortForTheHeaderSize", {0x02, 0, 0, 0, 0x00, 0, 0, 0}, {0, 0, 0, 0}, 0, 2},
    {"HeaderLongerThanTheBlock",
     {0x08, 0, 0, 0, 0x0A, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06},
     {0, 0, 0, 0},
     0,
     2},
    {"HeaderLongerThanTheData", {0x64, 0, 0, 0, 0x32, 0, 0, 0, 0x01, 0x02}, {0, 0, 0, 0}, 0, 0},
    {"NegativeHeaderSize", {0x08, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04}, {0, 0, 0, 0}, 0, 0},
    {"HugeHeaderSize", {0x08, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x02, 0x03, 0x04}, {0, 0, 0, 0}, 0, 0},
    {"TruncatedLength", {0x01, 0x00}, {0, 0, 0, 0}, 0, 0},
    {"TruncatedHeaderSize", {0x08, 0, 0, 0, 0x04, 0}, {0, 0, 0, 0}, 0, 0},
    {"NoData", {}, {0, 0, 0, 0}, 0, 0},
};

class DamagedBlocks : public testing::TestWithParam<DamagedBlock> {};

// Every case must fail, and the cursor must stay within the data.
TEST_P(DamagedBlocks, FailWithinTheData)
{
    qlpim::TReader reader;
    const DamagedBlock& c = GetParam();
    reader.SetSize(static_cast<int>(c.stream.size()));
    reader.CopyFrom(c.stream.data());
    uint8_t header[4];
    std::memset(header, 0xEE, sizeof header);
    reader.NextBlock(header, 4);
    EXPECT_EQ(Bytes(header, header + 4), c.header);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.BlockRemaining(), c.blockRemaining);
    EXPECT_EQ(reader.StreamRemaining(), c.streamRemaining);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedBlocks, testing::ValuesIn(kDamagedBlocks),
                         [](const testing::TestParamInfo<DamagedBlock>& info) { return info.param.name; });

// Every NextBlock that does not start at the end of the data moves on, so a
// loader that walks blocks until the data ends always stops.
TEST(DamagedStream, WalkingBlocksAlwaysMovesOn)
{
    // The lengths are -8, then 0, then -1, each stepping past just the 4-byte field, then a 3-byte
    // truncated length that ends the data, hence 4 steps.
    const Bytes stream = {0xF8, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00};
    qlpim::TReader reader;
    reader.SetSize(static_cast<int>(stream.size()));
    reader.CopyFrom(stream.data());
    int steps = 0;
    while (reader.StreamRemaining() > 0) {
        int before = reader.StreamRemaining();
        reader.NextBlock(nullptr, 0);
        // A step that did not move on would loop for ever; this assertion stops the test instead.
        ASSERT_LT(reader.StreamRemaining(), before);
        ++steps;
    }
    EXPECT_EQ(steps, 4);
}

}  // namespace
