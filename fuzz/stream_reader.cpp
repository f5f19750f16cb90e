// Feeds arbitrary bytes to the standard reader as a damaged document file
// would reach it, and reads them the way the document loader and the object
// records do. Any read outside the data is caught by the sanitizers; the
// reader's own promises are checked here and trap when broken.
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "StandardStream.h"

namespace {

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void RequireInBounds(const qlpim::TReader& reader, std::size_t size)
{
    Require(reader.BlockRemaining() >= 0);
    Require(reader.BlockRemaining() <= reader.StreamRemaining());
    Require(static_cast<std::size_t>(reader.StreamRemaining()) <= size);
}

// One record's worth of reads; which ones depends on the block, so every
// kind of read meets every kind of damage.
void ReadRecord(qlpim::TReader& reader, int variant, ql::TList& table)
{
    ql::IObject* object = nullptr;
    reader.ReadObject(&object);
    Require(object == nullptr || object == table.Front() || object == table.Back());

    int32_t length = 0;
    if (variant % 2)
        reader.ReadLong(&length);
    else
        reader.ReadInt(&length);
    if (length >= 0 && length <= reader.BlockRemaining()) {
        std::vector<char> text(static_cast<std::size_t>(length));
        reader.ReadBytes(text.data(), length);
    } else if (length < 0) {
        reader.ReadBytes(nullptr, length);
    }

    bool flag;
    char c;
    unsigned char uc;
    int16_t s;
    uint16_t us;
    uint32_t u;
    switch (variant % 4) {
    case 0: reader.ReadBool(&flag); reader.ReadChar(&c); break;
    case 1: reader.ReadUChar(&uc); reader.ReadShort(&s); break;
    case 2: reader.ReadUShort(&us); reader.ReadUInt(&u); break;
    default: reader.ReadULong(&u); break;
    }
}

// Block after block with the header sizes the loader uses, until the data
// ends; every step must move on or the walk would never end.
void WalkBlocks(qlpim::TReader& reader, std::size_t size, ql::TList& table)
{
    static const int kHeaderSizes[] = {80, 12, 76, 84, 72, 0, 4};
    unsigned char header[96];
    for (int block = 0; reader.StreamRemaining() > 0; ++block) {
        int before = reader.StreamRemaining();
        int headerSize = kHeaderSizes[block % 7];
        std::memset(header, 0xA5, sizeof header);
        reader.NextBlock(header, headerSize);
        for (std::size_t i = static_cast<std::size_t>(headerSize); i < sizeof header; ++i)
            Require(header[i] == 0xA5);
        Require(reader.StreamRemaining() < before);
        RequireInBounds(reader, size);
        ReadRecord(reader, block, table);
        RequireInBounds(reader, size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    ql::TPair first, last;
    ql::TList table;
    table.Add(&first);
    table.Add(&last);

    qlpim::TReader reader;
    reader.SetObjectTable(&table);
    reader.SetSize(static_cast<int>(size));
    reader.CopyFrom(data);
    Require(!reader.Failed());
    Require(static_cast<std::size_t>(reader.StreamRemaining()) == size);

    WalkBlocks(reader, size, table);
    reader.Rewind();
    Require(!reader.Failed());
    for (int record = 0; reader.StreamRemaining() > 0; ++record) {
        int before = reader.StreamRemaining();
        ReadRecord(reader, record, table);
        Require(reader.StreamRemaining() < before);
        RequireInBounds(reader, size);
    }
    return 0;
}
