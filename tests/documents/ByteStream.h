/*
 * Lets tests build stream bytes by hand and check them. Hex turns spaced hex pairs into a byte
 * vector, ByteWriter records each value a document writes as little-endian bytes, and ByteReader
 * feeds a byte vector back through the reader interface. Neither keeps an object table or blocks,
 * so each object reference is written as four zero bytes and read back as null. A reader's cursor
 * only moves forward until Rewind, so values must be read in the order they were written.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ql/Stream.h"

namespace testing_stream {

using Bytes = std::vector<uint8_t>;

// Bytes written out by hand as hex pairs separated by spaces.
inline Bytes Hex(const std::string& text)
{
    Bytes bytes;
    std::istringstream in(text);
    unsigned value = 0;
    // Parsing stops at the first token that is not hex, and each value keeps only its low eight
    // bits, so "1FF" gives FF.
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// Records values as the little-endian bytes of the standard stream; no blocks.
class ByteWriter : public ql::IWriter {
public:
    void Destroy() override {}
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    void SetObjectTable(ql::IList*) override {}
    void BeginBlock(const void*, int) override {}
    // Raw bytes are appended with no length before them, so a caller that needs a length must
    // write it itself.
    void WriteBytes(const void* data, int size) override
    {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
    }
    // The object is ignored, and four zero bytes hold its place so the layout keeps the width of a
    // real reference.
    void WriteObject(ql::IObject*) override { Put(0, 4); }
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
    // The destination must have room for GetSize bytes.
    int CopyTo(void* destination) override
    {
        std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(destination));
        return GetSize();
    }

    Bytes bytes;

private:
    // Least significant byte first: WriteInt(-2) calls Put(0xFFFFFFFE, 4), which appends FE FF FF
    // FF.
    void Put(uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
};

// Reads a byte vector. A read that runs past the end delivers nothing: what
// is left of the data is copied and the rest of the destination stays as it
// was. It remembers the largest read asked of it.
class ByteReader : public ql::IReader {
public:
    explicit ByteReader(Bytes data) : bytes(std::move(data)) {}

    void Destroy() override {}
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    void SetSize(int) override {}
    void CopyFrom(const void*) override {}
    void Rewind() override { cursor = 0; }
    void SetObjectTable(ql::IList*) override {}
    void NextBlock(void*, int) override {}
    void ReadBytes(void* data, int size) override { Take(data, size); }
    // Consumes the four bytes of a reference but always answers null.
    void ReadObject(ql::IObject** out) override
    {
        int32_t unused = 0;
        Take(&unused, 4);
        *out = nullptr;
    }
    void ReadBool(bool* out) override
    {
        // Seeded with the caller's value so that a read past the end leaves *out as it was.
        uint8_t value = *out ? 1 : 0;
        Take(&value, 1);
        *out = value != 0;
    }
    void ReadChar(char* out) override { Take(out, 1); }
    void ReadUChar(unsigned char* out) override { Take(out, 1); }
    void ReadShort(int16_t* out) override { Take(out, 2); }
    void ReadUShort(uint16_t* out) override { Take(out, 2); }
    void ReadInt(int32_t* out) override { Take(out, 4); }
    void ReadUInt(uint32_t* out) override { Take(out, 4); }
    void ReadLong(int32_t* out) override { Take(out, 4); }
    void ReadULong(uint32_t* out) override { Take(out, 4); }

    size_t Remaining() const { return bytes.size() - cursor; }

    int largestRead = 0;

private:
    // The test machine is little-endian, as the stream is.
    void Take(void* out, int size)
    {
        // Recorded before the clamp, so a read that finds no data still counts; a negative size
        // copies nothing.
        largestRead = std::max(largestRead, size);
        const size_t count = std::min(static_cast<size_t>(std::max(size, 0)), Remaining());
        if (count == 0)
            return;
        std::memcpy(out, bytes.data() + cursor, count);
        cursor += count;
    }

    Bytes bytes;
    size_t cursor = 0;
};

}  // namespace testing_stream
