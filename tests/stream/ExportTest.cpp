#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "qlpim/PlugInManager.h"

namespace {

// The host's save and load of a stream through the library's exports.
TEST(StandardStreamExports, HostSavesAndLoadsABlock)
{
    ql::IWriter* writer = QLCreateStandardWriter();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->GetSize(), 0);
    const uint8_t header[4] = {'Q', 'L', 'N', 'X'};
    writer->BeginBlock(header, 4);
    writer->WriteShort(-2);
    std::vector<uint8_t> stored(static_cast<std::size_t>(writer->GetSize()));
    EXPECT_EQ(writer->CopyTo(stored.data()), 14);
    writer->Destroy();
    EXPECT_EQ(stored, (std::vector<uint8_t>{0x0A, 0, 0, 0, 0x04, 0, 0, 0, 'Q', 'L', 'N', 'X', 0xFE, 0xFF}));

    ql::IReader* reader = QLCreateStandardReader();
    ASSERT_NE(reader, nullptr);
    reader->SetSize(static_cast<int>(stored.size()));
    reader->CopyFrom(stored.data());
    uint8_t read[4] = {};
    int16_t value = 0;
    reader->NextBlock(read, 4);
    reader->ReadShort(&value);
    reader->Destroy();
    EXPECT_EQ(std::vector<uint8_t>(read, read + 4), std::vector<uint8_t>(header, header + 4));
    EXPECT_EQ(value, -2);
}

// Records in other modules ask the reader how much is left before they
// allocate for a length read from the stream.
TEST(StandardStreamExports, RecordsSeeHowMuchTheBlockStillHolds)
{
    const uint8_t stored[] = {0x0C, 0, 0, 0, 0x00, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    ql::IReader* reader = QLCreateStandardReader();
    reader->SetSize(sizeof stored);
    reader->CopyFrom(stored);
    reader->NextBlock(nullptr, 0);
    uint8_t first[3] = {};
    reader->ReadBytes(first, sizeof first);
    EXPECT_TRUE(ql::CanRead(reader, 5));
    EXPECT_FALSE(ql::CanRead(reader, 6));
    EXPECT_FALSE(ql::CanRead(reader, -1));
    reader->Destroy();
}

}  // namespace
