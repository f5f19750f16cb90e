#pragma once

#include <cstdint>

#include "ql/List.h"

namespace ql {

// Values that are 32-bit in stored records are 32-bit here too.
class IWriter : public IObject {
public:
    virtual void SetObjectTable(IList* objects) = 0;
    virtual void BeginBlock(const void* header, int headerSize) = 0;
    virtual void WriteBytes(const void* data, int size) = 0;
    virtual void WriteObject(IObject* object) = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteChar(char value) = 0;
    virtual void WriteUChar(unsigned char value) = 0;
    virtual void WriteShort(int16_t value) = 0;
    virtual void WriteUShort(uint16_t value) = 0;
    virtual void WriteInt(int32_t value) = 0;
    virtual void WriteUInt(uint32_t value) = 0;
    virtual void WriteLong(int32_t value) = 0;
    virtual void WriteULong(uint32_t value) = 0;
    virtual int GetSize() = 0;
    virtual int CopyTo(void* destination) = 0;
};

class IReader : public IObject {
public:
    virtual void SetSize(int size) = 0;
    virtual void CopyFrom(const void* source) = 0;
    virtual void Rewind() = 0;
    virtual void SetObjectTable(IList* objects) = 0;
    virtual void NextBlock(void* header, int headerSize) = 0;
    virtual void ReadBytes(void* data, int size) = 0;
    virtual void ReadObject(IObject** out) = 0;
    virtual void ReadBool(bool* out) = 0;
    virtual void ReadChar(char* out) = 0;
    virtual void ReadUChar(unsigned char* out) = 0;
    virtual void ReadShort(int16_t* out) = 0;
    virtual void ReadUShort(uint16_t* out) = 0;
    virtual void ReadInt(int32_t* out) = 0;
    virtual void ReadUInt(uint32_t* out) = 0;
    virtual void ReadLong(int32_t* out) = 0;
    virtual void ReadULong(uint32_t* out) = 0;
};

// Readers that know where their data ends tell how much is left, so that a
// record can refuse a length the stream cannot hold before allocating for it.
// Not a slot of IReader: a record reader asks for it with CanRead.
class IReadLimit {
public:
    // Bytes left before the end of the current block.
    virtual int64_t RemainingBytes() const = 0;

protected:
    ~IReadLimit() = default;
};

// Whether the reader can still deliver count bytes; a reader that does not
// know its limit is trusted.
inline bool CanRead(IReader* reader, int64_t count)
{
    auto* limit = dynamic_cast<IReadLimit*>(reader);
    return count >= 0 && (!limit || count <= limit->RemainingBytes());
}

}  // namespace ql
