/*
 * Test helpers for byte-level records. Hex turns hand-written hexadecimal text into a byte vector,
 * VectorWriter gathers what a record writes, and VectorReader feeds a record its bytes. Both
 * streams put the low byte first, so a test can compare writer.bytes with Hex text or hand those
 * bytes to a reader for a round trip. The reader keeps a cursor and a running total of requested
 * bytes. The cursor never passes the end, while the total grows with every request, whether or not
 * it is met.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ql/Stream.h"

namespace framework_test {

// Bytes written out by hand as hexadecimal pairs; blanks are ignored.
inline std::vector<uint8_t> Hex(const char* text)
{
    std::vector<uint8_t> bytes;
    // Only spaces and newlines are skipped. Every other character begins a two-character pair read
    // in base 16, so "4d 5a" yields 0x4D, 0x5A.
    for (const char* at = text; *at;) {
        if (*at == ' ' || *at == '\n') {
            ++at;
            continue;
        }
        // The pair is terminated so strtoul reads just these two characters and not the digits
        // that follow them.
        const char pair[3] = {at[0], at[1], 0};
        bytes.push_back(static_cast<uint8_t>(std::strtoul(pair, nullptr, 16)));
        at += 2;
    }
    return bytes;
}

// Collects what a record writes, little-endian, as the standard writer does.
// Records never frame blocks or write references, so those calls fail the
// test.
class VectorWriter : public ql::IWriter {
public:
    std::vector<uint8_t> bytes;

    void Destroy() override {}
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    void SetObjectTable(ql::IList*) override { ADD_FAILURE() << "a record set the object table"; }
    void BeginBlock(const void*, int) override { ADD_FAILURE() << "a record began a block"; }
    void WriteBytes(const void* data, int size) override
    {
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    }
    void WriteObject(ql::IObject*) override { ADD_FAILURE() << "a layer record wrote a reference"; }
    void WriteBool(bool value) override { Append(value ? 1 : 0, 1); }
    void WriteChar(char value) override { Append(static_cast<uint8_t>(value), 1); }
    void WriteUChar(unsigned char value) override { Append(value, 1); }
    void WriteShort(int16_t value) override { Append(static_cast<uint16_t>(value), 2); }
    void WriteUShort(uint16_t value) override { Append(value, 2); }
    void WriteInt(int32_t value) override { Append(static_cast<uint32_t>(value), 4); }
    void WriteUInt(uint32_t value) override { Append(value, 4); }
    void WriteLong(int32_t value) override { Append(static_cast<uint32_t>(value), 4); }
    void WriteULong(uint32_t value) override { Append(value, 4); }
    int GetSize() override { return static_cast<int>(bytes.size()); }
    // destination must have room for GetSize() bytes; that count is returned.
    int CopyTo(void* destination) override
    {
        std::memcpy(destination, bytes.data(), bytes.size());
        return GetSize();
    }

private:
    // Emits the low size bytes of value, lowest first: 0x012C with size 2 gives 2C 01. The signed
    // writers cast first, so WriteShort(-2) gives FE FF.
    void Append(uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
};

// Reads a byte vector. Past the end it yields zero bytes, as the standard
// reader may; it counts how many bytes it was asked for, so that tests can
// tell a bounded read from one that trusted a stored length.
class VectorReader : public ql::IReader {
public:
    explicit VectorReader(std::vector<uint8_t> data) : bytes(std::move(data)) {}

    size_t requested = 0;

    void Destroy() override {}
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    void SetSize(int) override { ADD_FAILURE() << "a record resized the stream"; }
    void CopyFrom(const void*) override { ADD_FAILURE() << "a record refilled the stream"; }
    void Rewind() override { ADD_FAILURE() << "a record rewound the stream"; }
    void SetObjectTable(ql::IList*) override { ADD_FAILURE() << "a record set the object table"; }
    void NextBlock(void*, int) override { ADD_FAILURE() << "a record moved to another block"; }
    void ReadBytes(void* data, int size) override { Take(static_cast<uint8_t*>(data), size); }
    void ReadObject(ql::IObject**) override { ADD_FAILURE() << "a layer record read a reference"; }
    void ReadBool(bool* out) override { *out = Value(1) != 0; }
    void ReadChar(char* out) override { *out = static_cast<char>(Value(1)); }
    void ReadUChar(unsigned char* out) override { *out = static_cast<unsigned char>(Value(1)); }
    void ReadShort(int16_t* out) override { *out = static_cast<int16_t>(Value(2)); }
    void ReadUShort(uint16_t* out) override { *out = static_cast<uint16_t>(Value(2)); }
    void ReadInt(int32_t* out) override { *out = static_cast<int32_t>(Value(4)); }
    void ReadUInt(uint32_t* out) override { *out = Value(4); }
    void ReadLong(int32_t* out) override { *out = static_cast<int32_t>(Value(4)); }
    void ReadULong(uint32_t* out) override { *out = Value(4); }

    // True once every byte has been taken; reads past the end leave it true.
    bool AtEnd() const { return cursor == bytes.size(); }

private:
    // requested grows by the full size even when fewer bytes remain. With 3 bytes left, a 4-byte
    // request copies 3, zeroes the fourth and adds 4 to requested, while the cursor stops at the
    // end.
    void Take(uint8_t* out, int size)
    {
        requested += static_cast<size_t>(size);
        const size_t available = std::min(static_cast<size_t>(size), bytes.size() - cursor);
        std::copy_n(bytes.begin() + cursor, available, out);
        std::fill(out + available, out + size, 0);
        cursor += available;
    }
    uint32_t Value(int size)
    {
        // raw starts zeroed, so a request under 4 bytes, or one cut short by the end, leaves the
        // high bytes zero.
        uint8_t raw[4] = {};
        Take(raw, size);
        // raw[3] is widened before the shift so a top byte of 0x80 or more lands in bit 31 of an
        // unsigned value: FE FF FF FF gives 0xFFFFFFFE, which ReadInt turns into -2.
        return raw[0] | raw[1] << 8 | raw[2] << 16 | static_cast<uint32_t>(raw[3]) << 24;
    }

    std::vector<uint8_t> bytes;
    size_t cursor = 0;
};

}  // namespace framework_test
