/*
 * Checks the bytes qlpim::TWriter produces. Each value is written little-endian at its fixed
 * width. BeginBlock frames blocks whose length counts the header-size field, the header and the
 * payload. WriteObject writes 4-byte positions from the object table. Table-driven cases run a
 * writing lambda on a fresh writer and compare the whole output; separate tests cover an empty
 * writer, an open block seen through GetSize and CopyTo, buffer growth, and refused writes.
 */
#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "StandardStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Only the addresses of these objects matter; they are table entries and an object missing from
// every table.
ql::TPair objectA, objectB, objectC, outsider;

Bytes Contents(ql::IWriter& writer)
{
    Bytes bytes(static_cast<std::size_t>(writer.GetSize()));
    // CopyTo must report the same count that GetSize did, or the copy would be short or overrun.
    EXPECT_EQ(writer.CopyTo(bytes.data()), static_cast<int>(bytes.size()));
    return bytes;
}

void SetTable(ql::IWriter& writer, std::initializer_list<ql::IObject*> objects)
{
    // The list is gone when this returns, so the writer must take the positions while
    // SetObjectTable runs.
    ql::TList list;
    for (ql::IObject* object : objects)
        list.Add(object);
    writer.SetObjectTable(&list);
}

// Three little-endian ints, 12, 1 and 2, written as an opaque 12-byte header.
const uint8_t kListHeader[12] = {0x0C, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0};
const uint8_t kNameHeader[4] = {'Q', 'L', 'N', 'X'};

struct WriterCase {
    const char* name;
    std::function<void(ql::IWriter&)> write;
    Bytes expected;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

const WriterCase kWriterCases[] = {
    {"ShortThenBool",
     [](ql::IWriter& w) {
         w.WriteShort(-2);
         w.WriteBool(true);
     },
     {0xFE, 0xFF, 0x01}},
    {"EveryValueKind",
     [](ql::IWriter& w) {
         // Gives 00, 80, FF, 34 12, FE FF, FE FF FF FF, EF BE AD DE, 00 00 00 80 and 01 00 00 00,
         // then the raw bytes as they are.
         w.WriteBool(false);
         w.WriteChar(static_cast<char>(-128));
         w.WriteUChar(0xFF);
         w.WriteShort(0x1234);
         w.WriteUShort(0xFFFE);
         w.WriteInt(-2);
         w.WriteUInt(0xDEADBEEF);
         w.WriteLong(INT32_MIN);
         w.WriteULong(1);
         const uint8_t raw[3] = {0x00, 0x5C, 0x81};
         w.WriteBytes(raw, 3);
     },
     {0x00, 0x80, 0xFF, 0x34, 0x12, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE,
      0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x5C, 0x81}},
    {"BlockOfTwelveByteHeaderThenLong",
     [](ql::IWriter& w) {
         // The length 0x14 is 20: 4 for the header-size field, 12 of header and 4 of payload.
         w.BeginBlock(kListHeader, 12);
         w.WriteLong(7);
     },
     {0x14, 0, 0, 0, 0x0C, 0, 0, 0, 0x0C, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x07, 0, 0, 0}},
    {"PageListBlockOfTwoPages",
     [](ql::IWriter& w) { w.BeginBlock(kListHeader, 12); },
     {0x10, 0, 0, 0, 0x0C, 0, 0, 0, 0x0C, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0}},
    {"TwoBlocksInARowLeaveAnEmptyPayload",
     [](ql::IWriter& w) {
         w.BeginBlock(kNameHeader, 4);
         // Beginning a new block closes the first one with an empty payload, so each length is 8,
         // that is 4 + 4 + 0.
         w.BeginBlock(kNameHeader, 4);
     },
     {0x08, 0, 0, 0, 0x04, 0, 0, 0, 'Q', 'L', 'N', 'X', 0x08, 0, 0, 0, 0x04, 0, 0, 0, 'Q', 'L', 'N', 'X'}},
    {"EmptyHeaderAndPayload", [](ql::IWriter& w) { w.BeginBlock(nullptr, 0); }, {0x04, 0, 0, 0, 0, 0, 0, 0}},
    {"BytesBeforeTheFirstBlockStayAsWritten",
     [](ql::IWriter& w) {
         w.WriteUChar(0xAA);
         // Takes only the first 2 header bytes. The length 8 is 4 + 2 + 2 payload, and the leading
         // 0xAA stays outside any block.
         w.BeginBlock(kNameHeader, 2);
         w.WriteUShort(0x0304);
     },
     {0xAA, 0x08, 0, 0, 0, 0x02, 0, 0, 0, 'Q', 'L', 0x04, 0x03}},
    {"ObjectReferencesArePositions",
     [](ql::IWriter& w) {
         // The positions are A 0, B 1 and C 2, so the writes give 2, 0 and 1.
         SetTable(w, {&objectA, &objectB, &objectC});
         w.WriteObject(&objectC);
         w.WriteObject(&objectA);
         w.WriteObject(&objectB);
     },
     {0x02, 0, 0, 0, 0x00, 0, 0, 0, 0x01, 0, 0, 0}},
    {"NullAndUnknownObjectsWritePositionZero",
     [](ql::IWriter& w) {
         SetTable(w, {&objectA, &objectB});
         // Both write 0, the same as the first table entry, so neither case can be told apart from
         // it on reading.
         w.WriteObject(nullptr);
         w.WriteObject(&outsider);
     },
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"ObjectListedTwiceKeepsItsLastPosition",
     [](ql::IWriter& w) {
         // A is listed at 0 and at 2; the later entry wins, so A writes 2.
         SetTable(w, {&objectA, &objectB, &objectA});
         w.WriteObject(&objectA);
         w.WriteObject(&objectB);
     },
     {0x02, 0, 0, 0, 0x01, 0, 0, 0}},
    {"LaterTableKeepsEarlierEntries",
     [](ql::IWriter& w) {
         SetTable(w, {&objectA, &objectB});
         // The second table sets only position 0 to C; B keeps position 1 from the first table.
         SetTable(w, {&objectC});
         w.WriteObject(&objectB);
         w.WriteObject(&objectC);
     },
     {0x01, 0, 0, 0, 0x00, 0, 0, 0}},
};

class WriterBytes : public testing::TestWithParam<WriterCase> {};

TEST_P(WriterBytes, MatchTheEncoding)
{
    qlpim::TWriter writer;
    GetParam().write(writer);
    EXPECT_EQ(Contents(writer), GetParam().expected);
    // None of the cases is refused, so the writer must not report failure.
    EXPECT_FALSE(writer.Failed());
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterBytes, testing::ValuesIn(kWriterCases),
                         [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

TEST(Writer, EmptyWriterHasNoBytes)
{
    qlpim::TWriter writer;
    EXPECT_EQ(writer.GetSize(), 0);
    // An empty writer copies nothing, so CopyTo(nullptr) is not dereferenced and returns 0.
    EXPECT_EQ(writer.CopyTo(nullptr), 0);
}

TEST(Writer, CopyToLeavesTheBlockOpenForMoreWrites)
{
    qlpim::TWriter writer;
    // A one-byte header gives a length of 6, that is 4 + 1 + 1 payload. After another byte the
    // length reads 7, so CopyTo fills in the length without closing the block.
    writer.BeginBlock(kNameHeader, 1);
    writer.WriteUChar(0x11);
    EXPECT_EQ(Contents(writer), (Bytes{0x06, 0, 0, 0, 0x01, 0, 0, 0, 'Q', 0x11}));
    writer.WriteUChar(0x22);
    EXPECT_EQ(Contents(writer), (Bytes{0x07, 0, 0, 0, 0x01, 0, 0, 0, 'Q', 0x11, 0x22}));
}

TEST(Writer, GetSizeCountsTheOpenBlockWithoutFinishingIt)
{
    qlpim::TWriter writer;
    writer.BeginBlock(kNameHeader, 4);
    writer.WriteInt(1);
    // 4 length bytes + 4 header-size bytes + 4 header bytes + 4 payload bytes.
    EXPECT_EQ(writer.GetSize(), 16);
}

// Small values past the initial room, then one run larger than everything
// so far: every byte must survive each growth.
TEST(Writer, GrowthKeepsEveryByte)
{
    qlpim::TWriter writer;
    Bytes expected;
    for (uint32_t i = 0; i < 50000; ++i) {
        // 50000 values give 200000 bytes, which are varied by the multiplier so that a misplaced
        // byte shows; the run then adds 600000 more in one write.
        writer.WriteUInt(i * 2654435761u);
        uint32_t v = i * 2654435761u;
        expected.insert(expected.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    }
    Bytes run(3 * expected.size());
    for (std::size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<uint8_t>(i * 7 + 1);
    writer.WriteBytes(run.data(), static_cast<int>(run.size()));
    expected.insert(expected.end(), run.begin(), run.end());
    EXPECT_EQ(Contents(writer), expected);
}

TEST(Writer, RefusedWriteStopsTheStreamAtAConsistentPrefix)
{
    const uint8_t two[2] = {1, 2};
    for (auto refuse : std::vector<std::function<void(ql::IWriter&)>>{
             [&](ql::IWriter& w) { w.WriteBytes(two, -1); },
             [&](ql::IWriter& w) { w.WriteBytes(nullptr, 2); },
             [&](ql::IWriter& w) { w.BeginBlock(two, -4); },
             [&](ql::IWriter& w) { w.BeginBlock(nullptr, 2); },
         }) {
        qlpim::TWriter writer;
        // Each refusal strikes after 0x11. The later 0x22 and the second BeginBlock are dropped,
        // leaving a length of 7, that is 4 + 2 + 1.
        writer.BeginBlock(two, 2);
        writer.WriteUChar(0x11);
        refuse(writer);
        writer.WriteUChar(0x22);
        writer.BeginBlock(two, 2);
        EXPECT_TRUE(writer.Failed());
        EXPECT_EQ(Contents(writer), (Bytes{0x07, 0, 0, 0, 0x02, 0, 0, 0, 1, 2, 0x11}));
    }
}

}  // namespace
