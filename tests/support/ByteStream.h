#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ql/Stream.h"

// Byte-vector streams for record tests. Records never frame blocks, set the
// object table or store references, so those calls fail the test.
namespace test_support {

using Bytes = std::vector<uint8_t>;

// Bytes written out by hand as pairs of hexadecimal digits; blanks between
// pairs are ignored, anything else fails the test.
inline Bytes Hex(const std::string& text)
{
    Bytes bytes;
    for (size_t at = 0; at < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        if (at + 1 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at])) ||
            !std::isxdigit(static_cast<unsigned char>(text[at + 1]))) {
            ADD_FAILURE() << "not a hex pair at " << at << " in \"" << text << "\"";
            return bytes;
        }
        bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(at, 2), nullptr, 16)));
        at += 2;
    }
    return bytes;
}

// Bytes as spaced hexadecimal pairs, so that a record that differs from the
// one expected shows where.
inline std::string HexText(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Whether a record may use typed values or only raw bytes; a mask record
// stores raw bytes alone, so a typed value there fails the test.
enum class Access { AnyValue, BytesOnly };

// Collects what a record writes, little-endian, as the standard writer does.
class ByteWriter : public ql::IWriter {
public:
    explicit ByteWriter(Access access = Access::AnyValue) : access(access) {}

    Bytes bytes;

    void Destroy() override {}
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    void SetObjectTable(ql::IList*) override { ADD_FAILURE() << "a record set the object table"; }
    void BeginBlock(const void*, int) override { ADD_FAILURE() << "a record began a block"; }
    void WriteBytes(const void* data, int size) override
    {
        if (size < 0) {
            ADD_FAILURE() << "a record wrote " << size << " bytes";
            return;
        }
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    }
    void WriteObject(ql::IObject*) override { ADD_FAILURE() << "a record wrote a reference"; }
    void WriteBool(bool value) override { Put(value ? 1 : 0, 1); }
    void WriteChar(char value) override { Put(static_cast<uint8_t>(value), 1); }
    void WriteUChar(unsigned char value) override { Put(value, 1); }
    void WriteShort(int16_t value) override { Put(static_cast<uint16_t>(value), 2); }
    void WriteUShort(uint16_t value) override { Put(value, 2); }
    void WriteInt(int32_t value) override { Put(static_cast<uint32_t>(value), 4); }
    void WriteUInt(uint32_t value) override { Put(value, 4); }
    void WriteLong(int32_t value) override { Put(static_cast<uint32_t>(value), 4); }
    void WriteULong(uint32_t value) override { Put(value, 4); }
    int GetSize() override { return static_cast<int>(bytes.size()); }
    int CopyTo(void* destination) override
    {
        std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(destination));
        return GetSize();
    }

private:
    void Put(uint32_t value, int size)
    {
        if (access == Access::BytesOnly)
            ADD_FAILURE() << "a bytes-only record wrote a " << size << "-byte value";
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    Access access;
};

// Reads a byte vector and knows where it ends, as the standard reader does
// within a block. A read that runs past the end copies what is left and
// leaves the rest of the destination as it was, so a record that trusts a
// short stream keeps whatever it started with. It counts the bytes asked of
// it and remembers the largest single read, so that a test can tell a record
// refused up front from one that read on.
class ByteReader : public ql::IReader, public ql::IReadLimit {
public:
    explicit ByteReader(Bytes data, Access access = Access::AnyValue) : bytes(std::move(data)), access(access) {}

    size_t requested = 0;
    int largestRead = 0;

    int64_t RemainingBytes() const override { return static_cast<int64_t>(bytes.size() - cursor); }

    void Destroy() override {}
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    void SetSize(int) override { ADD_FAILURE() << "a record resized the stream"; }
    void CopyFrom(const void*) override { ADD_FAILURE() << "a record refilled the stream"; }
    void Rewind() override { ADD_FAILURE() << "a record rewound the stream"; }
    void SetObjectTable(ql::IList*) override { ADD_FAILURE() << "a record set the object table"; }
    void NextBlock(void*, int) override { ADD_FAILURE() << "a record moved to another block"; }
    void ReadBytes(void* data, int size) override { Take(data, size); }
    void ReadObject(ql::IObject** out) override
    {
        ADD_FAILURE() << "a record read a reference";
        *out = nullptr;
    }
    void ReadBool(bool* out) override
    {
        uint8_t value = *out ? 1 : 0;
        TakeValue(&value, 1);
        *out = value != 0;
    }
    void ReadChar(char* out) override { TakeValue(out, 1); }
    void ReadUChar(unsigned char* out) override { TakeValue(out, 1); }
    void ReadShort(int16_t* out) override { TakeValue(out, 2); }
    void ReadUShort(uint16_t* out) override { TakeValue(out, 2); }
    void ReadInt(int32_t* out) override { TakeValue(out, 4); }
    void ReadUInt(uint32_t* out) override { TakeValue(out, 4); }
    void ReadLong(int32_t* out) override { TakeValue(out, 4); }
    void ReadULong(uint32_t* out) override { TakeValue(out, 4); }

private:
    // The test machine is little-endian, as the stream is.
    void TakeValue(void* out, int size)
    {
        if (access == Access::BytesOnly)
            ADD_FAILURE() << "a bytes-only record read a " << size << "-byte value";
        Take(out, size);
    }
    void Take(void* out, int size)
    {
        if (size < 0) {
            ADD_FAILURE() << "a record asked for " << size << " bytes";
            return;
        }
        requested += static_cast<size_t>(size);
        largestRead = std::max(largestRead, size);
        const size_t count = std::min(static_cast<size_t>(size), bytes.size() - cursor);
        if (count == 0)
            return;
        std::memcpy(out, bytes.data() + cursor, count);
        cursor += count;
    }

    Bytes bytes;
    size_t cursor = 0;
    Access access;
};

// A record a reader must refuse, as hexadecimal pairs, and what is wrong
// with it.
struct RejectedRecord {
    const char* what;
    const char* hex;
};

inline void PrintTo(const RejectedRecord& record, std::ostream* out)
{
    *out << record.what;
}

// Names a case of a rejected-record table after what is wrong with it.
inline std::string CaseName(const testing::TestParamInfo<RejectedRecord>& info)
{
    std::string name = info.param.what;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// Offers a rejected record to an object that reads records: it must refuse
// it, stay as it was, and read no more than one length at a time, so that
// nothing the record claims is allocated or read. recordOf writes the
// object's record, to compare before and after.
template <class Object, class RecordOf>
void ExpectRefusedUnchanged(Object& object, const RejectedRecord& rejected, RecordOf recordOf)
{
    const Bytes before = recordOf(object);
    ByteReader reader(Hex(rejected.hex));
    EXPECT_FALSE(object.Read(&reader, 100));
    EXPECT_EQ(recordOf(object), before);
    EXPECT_LE(reader.largestRead, 4);
}

}  // namespace test_support
