#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "ql/Stream.h"

namespace qlpim {

// The standard writer: the whole stream in one growing buffer, little-endian
// values, blocks framed as  L (int32) | n (int32) | n header bytes | payload,
// where L counts everything after itself up to the end of the block.
//
// Besides IWriter it offers Failed(): true once a write was refused because
// the stream would pass 2^31 - 1 bytes, memory ran out, or a size was
// negative. From then on nothing more is appended, so the stream stays a
// consistent prefix of what was asked for; a saver should not store it.
class TWriter : public ql::IWriter {
public:
    TWriter();
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    void Destroy() override;
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override;
    void SetObjectTable(ql::IList* objects) override;
    void BeginBlock(const void* header, int headerSize) override;
    void WriteBytes(const void* data, int size) override;
    void WriteObject(ql::IObject* object) override;
    void WriteBool(bool value) override;
    void WriteChar(char value) override;
    void WriteUChar(unsigned char value) override;
    void WriteShort(int16_t value) override;
    void WriteUShort(uint16_t value) override;
    void WriteInt(int32_t value) override;
    void WriteUInt(uint32_t value) override;
    void WriteLong(int32_t value) override;
    void WriteULong(uint32_t value) override;
    int GetSize() override;
    int CopyTo(void* destination) override;

    bool Failed() const { return failed; }

private:
    struct FreeBytes {
        void operator()(unsigned char* bytes) const { std::free(bytes); }
    };

    void Append32(uint32_t value);
    void Append(const void* data, std::size_t count);
    bool Reserve(std::size_t count);
    void CloseOpenBlock();

    // malloc'd so that large buffers can grow in place through realloc.
    std::unique_ptr<unsigned char, FreeBytes> buffer;
    std::size_t capacity = 0;
    std::size_t size = 0;
    int32_t openBlock = -1;
    std::map<ql::IObject*, int32_t> table;
    bool failed = false;
};

// The standard reader. Every stream is treated as hostile: no read leaves the
// data, no length read from the stream causes an allocation, and every read
// that cannot be satisfied yields zeros instead.
//
// Reads are confined to the current block once NextBlock has been called
// (before it, to the whole stream): a read that would run past that limit
// fills its destination with zeros, puts the cursor on the limit and marks
// the reader failed. A damaged record therefore never consumes the next
// block's bytes, and the next NextBlock still starts where it should.
//
// NextBlock never moves the cursor backwards. A length L that runs past the
// data is clamped to the data's end; a negative L gives an empty block. A
// header size n that is negative or larger than the block fails the block:
// the header buffer is zeroed and the cursor goes to the block end. Both mark
// the reader failed. Each NextBlock that does not start at the end of the
// data moves on by at least the four bytes of L, so walking blocks ends.
//
// Extras for loading damaged files (reached with a dynamic_cast from
// IReader*):
// - Failed(): whether any read, NextBlock or SetSize since the last CopyFrom
//   or Rewind ran short, met an impossible length or was refused.
// - BlockRemaining(): bytes between the cursor and the end of the current
//   block (the end of the data before the first NextBlock). A record reader
//   refuses any count or length read from the stream that is larger.
// - StreamRemaining(): bytes between the cursor and the end of the data.
// - HeaderSize(): the header size n of the block NextBlock last entered (-1
//   when its frame was damaged), whatever size the caller asked for.
// - InLastBlock(): whether that block runs to the end of the data.
class TReader : public ql::IReader, public ql::IReadLimit {
public:
    TReader() = default;
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    void Destroy() override;
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override;
    void SetSize(int size) override;
    void CopyFrom(const void* source) override;
    void Rewind() override;
    void SetObjectTable(ql::IList* objects) override;
    void NextBlock(void* header, int headerSize) override;
    void ReadBytes(void* data, int size) override;
    void ReadObject(ql::IObject** out) override;
    void ReadBool(bool* out) override;
    void ReadChar(char* out) override;
    void ReadUChar(unsigned char* out) override;
    void ReadShort(int16_t* out) override;
    void ReadUShort(uint16_t* out) override;
    void ReadInt(int32_t* out) override;
    void ReadUInt(uint32_t* out) override;
    void ReadLong(int32_t* out) override;
    void ReadULong(uint32_t* out) override;

    bool Failed() const { return failed; }
    int BlockRemaining() const { return static_cast<int>(limit - cursor); }
    int StreamRemaining() const { return static_cast<int>(buffer.size() - cursor); }
    int HeaderSize() const { return enteredHeaderSize; }
    bool InLastBlock() const { return blockEnd == buffer.size(); }
    int64_t RemainingBytes() const override { return BlockRemaining(); }

private:
    bool Take(void* out, std::size_t count);
    bool TakeInt32(int32_t* out);
    bool Resize(int size);
    void Restart();

    std::vector<unsigned char> buffer;
    std::size_t cursor = 0;
    std::size_t blockEnd = 0;
    std::size_t limit = 0;
    std::vector<ql::IObject*> table;
    int32_t enteredHeaderSize = -1;
    bool failed = false;
};

}  // namespace qlpim
