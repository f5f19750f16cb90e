#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "StandardStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Four objects standing for a document, a page, a layer and its model; the
// saving side and the loading side each have their own.
struct Table {
    ql::TPair objects[4];
    ql::TList list;
    Table()
    {
        for (ql::TPair& object : objects)
            list.Add(&object);
    }
    uint8_t PositionOf(ql::IObject* object) const
    {
        for (uint8_t i = 0; i < 4; ++i)
            if (&objects[i] == object)
                return i;
        return 0xFF;
    }
};

Bytes Save(qlpim::TWriter& writer)
{
    Bytes bytes(static_cast<std::size_t>(writer.GetSize()));
    writer.CopyTo(bytes.data());
    return bytes;
}

TEST(ObjectReferences, RoundTripByTablePosition)
{
    Table saved;
    Table loaded;
    qlpim::TWriter writer;
    writer.SetObjectTable(&saved.list);
    ql::TPair outsider;
    for (ql::IObject* object : {&saved.objects[3], &saved.objects[1], &saved.objects[0], &saved.objects[2],
                                static_cast<ql::TPair*>(nullptr), &outsider})
        writer.WriteObject(object);
    Bytes bytes = Save(writer);

    qlpim::TReader reader;
    reader.SetObjectTable(&loaded.list);
    reader.SetSize(static_cast<int>(bytes.size()));
    reader.CopyFrom(bytes.data());
    std::vector<ql::IObject*> read(6);
    for (ql::IObject*& object : read)
        reader.ReadObject(&object);
    // Null and an object outside the table come back as the first object,
    // as position 0 is all that was written for them.
    EXPECT_EQ(read, (std::vector<ql::IObject*>{&loaded.objects[3], &loaded.objects[1], &loaded.objects[0],
                                               &loaded.objects[2], &loaded.objects[0], &loaded.objects[0]}));
    EXPECT_FALSE(reader.Failed());
}

// A stream of blocks as the document saver writes them. Each field is saved
// and read back; what a reader of a truncated copy sees of it is known from
// where the field ends.
enum class Kind { Block, Byte, Short, Long, Object, Text };

struct Field {
    Kind kind;
    Bytes bytes;  // header bytes, value bytes low first, table position, or text
};

const Field kFields[] = {
    {Kind::Block, {0x50, 0, 0, 0, 0x64, 0, 0, 0, 'W', 'Y', 'N', 0}},
    {Kind::Short, {0xFE, 0xFF}},
    {Kind::Byte, {0x01}},
    {Kind::Long, {0x07, 0, 0, 0}},
    {Kind::Object, {0x02}},
    {Kind::Text, {'b', 'o', 'a', 'r', 'd'}},
    {Kind::Block, {0x0C, 0, 0, 0, 0x01, 0, 0, 0, 0x00, 0, 0, 0}},
    {Kind::Block, {}},
    {Kind::Long, {0xEF, 0xBE, 0xAD, 0xDE}},
    {Kind::Object, {0x03}},
    {Kind::Text, {}},
};

uint32_t Little(const Bytes& bytes)
{
    uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

void WriteField(qlpim::TWriter& writer, const Field& field, Table& table)
{
    switch (field.kind) {
    case Kind::Block: writer.BeginBlock(field.bytes.data(), static_cast<int>(field.bytes.size())); break;
    case Kind::Byte: writer.WriteUChar(field.bytes[0]); break;
    case Kind::Short: writer.WriteShort(static_cast<int16_t>(Little(field.bytes))); break;
    case Kind::Long: writer.WriteLong(static_cast<int32_t>(Little(field.bytes))); break;
    case Kind::Object: writer.WriteObject(&table.objects[field.bytes[0]]); break;
    case Kind::Text:
        writer.WriteULong(static_cast<uint32_t>(field.bytes.size()));
        writer.WriteBytes(field.bytes.data(), static_cast<int>(field.bytes.size()));
        break;
    }
}

// Reads a field as the document loader and the object records do; a text
// whose length is more than its block still holds is refused.
Bytes ReadField(qlpim::TReader& reader, const Field& field, const Table& table)
{
    Bytes out(field.bytes.size());
    switch (field.kind) {
    case Kind::Block: reader.NextBlock(out.data(), static_cast<int>(out.size())); break;
    case Kind::Byte: reader.ReadUChar(&out[0]); break;
    case Kind::Short: {
        int16_t value;
        reader.ReadShort(&value);
        out = {uint8_t(value), uint8_t(uint16_t(value) >> 8)};
        break;
    }
    case Kind::Long: {
        int32_t v;
        reader.ReadLong(&v);
        out = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
        break;
    }
    case Kind::Object: {
        ql::IObject* object = nullptr;
        reader.ReadObject(&object);
        out = {table.PositionOf(object)};
        break;
    }
    case Kind::Text: {
        uint32_t length = 0;
        reader.ReadULong(&length);
        out.clear();
        if (length <= static_cast<uint32_t>(reader.BlockRemaining())) {
            out.resize(length);
            reader.ReadBytes(out.data(), static_cast<int>(length));
        }
        break;
    }
    }
    return out;
}

// What a field reads as when the data ends before the field does.
Bytes Lost(const Field& field)
{
    switch (field.kind) {
    case Kind::Object: return {0xFF};
    case Kind::Text: return {};
    default: return Bytes(field.bytes.size(), 0);
    }
}

TEST(TruncatedStream, EveryPrefixReadsWhatItHoldsAndZerosAfter)
{
    Table saved;
    qlpim::TWriter writer;
    writer.SetObjectTable(&saved.list);
    std::vector<std::size_t> fieldEnds;
    for (const Field& field : kFields) {
        WriteField(writer, field, saved);
        fieldEnds.push_back(static_cast<std::size_t>(writer.GetSize()));
    }
    const Bytes stream = Save(writer);

    Table loaded;
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        qlpim::TReader reader;
        reader.SetObjectTable(&loaded.list);
        reader.SetSize(static_cast<int>(cut));
        reader.CopyFrom(stream.data());
        for (std::size_t i = 0; i < std::size(kFields); ++i) {
            SCOPED_TRACE(i);
            Bytes expected = fieldEnds[i] <= cut ? kFields[i].bytes : Lost(kFields[i]);
            ASSERT_EQ(ReadField(reader, kFields[i], loaded), expected);
            ASSERT_LE(reader.BlockRemaining(), reader.StreamRemaining());
        }
        EXPECT_EQ(reader.Failed(), cut < stream.size());
        EXPECT_EQ(reader.StreamRemaining(), 0);
    }
}

}  // namespace
