/*
 * TWriter appends little-endian values to a growing byte buffer, and TReader reads them back from
 * a buffer of given size. Both frame data in blocks: a 4-byte length L counting every byte after
 * it, a 4-byte header size, the header, then the block's data. Objects travel as their position in
 * an object table set on each side before use. Errors set a failed flag instead of throwing: a
 * failed writer appends nothing more, and a reader returns zeros past the end of the current
 * block.
 */
#include "StandardStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <new>

#include "qlpim/PlugInManager.h"

namespace qlpim {

namespace {

// GetSize and the block lengths are 32-bit: no stream may be longer.
constexpr std::size_t kMaxStreamSize = INT32_MAX;
constexpr std::size_t kInitialRoom = 256;

void StoreLittle32(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}

uint32_t LoadLittle32(const unsigned char* at)
{
    // Bytes are assembled explicitly, so the format is little-endian on any host.
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

}  // namespace

// ---- TWriter ----

TWriter::TWriter() : buffer(static_cast<unsigned char*>(std::malloc(kInitialRoom)))
{
    // When malloc fails capacity keeps its default; realloc on a null buffer then behaves as
    // malloc.
    if (buffer)
        capacity = kInitialRoom;
}

void TWriter::Destroy() { delete this; }

void TWriter::Notify(ql::NotifyType, ql::IObject*, ql::IObject*) {}

void TWriter::SetObjectTable(ql::IList* objects)
{
    if (!objects)
        return;
    int32_t position = 0;
    // Positions count from 0 in list order; an object listed twice keeps its last position.
    ql::ForEach(objects, [&](ql::IObject* object) { table[object] = position++; });
}

void TWriter::BeginBlock(const void* header, int headerSize)
{
    if (headerSize < 0 || (headerSize > 0 && !header)) {
        failed = true;
        return;
    }
    CloseOpenBlock();
    // The frame needs 8 bytes plus the header; if that would pass kMaxStreamSize the writer fails
    // before writing anything.
    if (failed || 8 + static_cast<std::size_t>(headerSize) > kMaxStreamSize - size) {
        failed = true;
        return;
    }
    // The block counts as open only once its frame is in the buffer, so a
    // failed grow never leaves CopyTo a length field beyond the data.
    const auto start = static_cast<int32_t>(size);
    // L is written as 0 here and filled in by CloseOpenBlock at the next BeginBlock or at CopyTo.
    Append32(0);
    Append32(static_cast<uint32_t>(headerSize));
    Append(header, static_cast<std::size_t>(headerSize));
    if (!failed)
        openBlock = start;
}

void TWriter::WriteBytes(const void* data, int size)
{
    if (size < 0 || (size > 0 && !data)) {
        failed = true;
        return;
    }
    Append(data, static_cast<std::size_t>(size));
}

void TWriter::WriteObject(ql::IObject* object)
{
    auto found = table.find(object);
    Append32(found == table.end() ? 0 : static_cast<uint32_t>(found->second));
}

void TWriter::WriteBool(bool value) { WriteUChar(value ? 1 : 0); }

void TWriter::WriteChar(char value) { WriteUChar(static_cast<unsigned char>(value)); }

void TWriter::WriteUChar(unsigned char value) { Append(&value, 1); }

void TWriter::WriteShort(int16_t value) { WriteUShort(static_cast<uint16_t>(value)); }

void TWriter::WriteUShort(uint16_t value)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    Append(bytes, 2);
}

void TWriter::WriteInt(int32_t value) { Append32(static_cast<uint32_t>(value)); }

void TWriter::WriteUInt(uint32_t value) { Append32(value); }

void TWriter::WriteLong(int32_t value) { Append32(static_cast<uint32_t>(value)); }

void TWriter::WriteULong(uint32_t value) { Append32(value); }

int TWriter::GetSize() { return static_cast<int>(size); }

int TWriter::CopyTo(void* destination)
{
    CloseOpenBlock();
    // destination must have room for GetSize bytes; after a failure it still receives what was
    // appended before it.
    if (size > 0)
        std::memcpy(destination, buffer.get(), size);
    return static_cast<int>(size);
}

void TWriter::Append32(uint32_t value)
{
    unsigned char bytes[4];
    StoreLittle32(bytes, value);
    Append(bytes, 4);
}

void TWriter::Append(const void* data, std::size_t count)
{
    // Zero-byte appends skip Reserve, so they neither grow the buffer nor touch data.
    if (count == 0 || !Reserve(count))
        return;
    std::memcpy(buffer.get() + size, data, count);
    size += count;
}

// Grows to size + max(size, count): geometric, so appending costs amortised
// constant time per byte.
bool TWriter::Reserve(std::size_t count)
{
    if (failed || count > kMaxStreamSize - size) {
        failed = true;
        return false;
    }
    if (size + count <= capacity)
        return true;
    // With 256 bytes full, appending 4 grows the buffer to 512; appending 1000 grows it to 1256.
    std::size_t room = std::min(size + std::max(size, count), kMaxStreamSize);
    auto* grown = static_cast<unsigned char*>(std::realloc(buffer.get(), room));
    if (!grown) {
        failed = true;
        return false;
    }
    // realloc has already taken over the old block, so the holder releases it first and reset does
    // not free it a second time.
    buffer.release();
    buffer.reset(grown);
    capacity = room;
    return true;
}

// Fills in L of the open block; the block stays open, so more writes and
// another CopyTo give a correct stream again.
void TWriter::CloseOpenBlock()
{
    if (openBlock >= 0)
        StoreLittle32(buffer.get() + openBlock, static_cast<uint32_t>(size - static_cast<std::size_t>(openBlock) - 4));
}

// ---- TReader ----

void TReader::Destroy() { delete this; }

void TReader::Notify(ql::NotifyType, ql::IObject*, ql::IObject*) {}

void TReader::SetSize(int size)
{
    bool resized = Resize(size);
    Restart();
    // Restart clears failed, so the result of Resize is applied after it.
    failed = !resized;
}

void TReader::CopyFrom(const void* source)
{
    // source must hold exactly the size given to SetSize, which must come first.
    if (!buffer.empty())
        std::memcpy(buffer.data(), source, buffer.size());
    Restart();
}

void TReader::Rewind() { Restart(); }

void TReader::SetObjectTable(ql::IList* objects)
{
    if (!objects)
        return;
    std::size_t position = 0;
    ql::ForEach(objects, [&](ql::IObject* object) {
        // Positions are overwritten from 0, and the table grows when the list is longer than
        // before.
        if (position == table.size())
            table.push_back(object);
        else
            table[position] = object;
        ++position;
    });
}

void TReader::NextBlock(void* header, int headerSize)
{
    std::size_t room = headerSize > 0 && header ? static_cast<std::size_t>(headerSize) : 0;
    // Any unread rest of the previous block is skipped, and the limit widens to the whole buffer
    // so the next frame can be read.
    cursor = std::max(cursor, blockEnd);
    limit = buffer.size();

    int32_t length = 0;
    bool framed = TakeInt32(&length);
    std::size_t rest = buffer.size() - cursor;
    // A length beyond the data sets failed, but the block is clamped to what remains, so reads
    // stay inside the buffer.
    if (length < 0 || static_cast<std::size_t>(length) > rest)
        failed = true;
    blockEnd = cursor + std::min(rest, static_cast<std::size_t>(std::max(length, 0)));
    limit = blockEnd;

    int32_t headerBytes = 0;
    framed = framed && TakeInt32(&headerBytes);
    // A bad frame zeroes the caller's header, marks the header size as -1 and leaves nothing
    // readable in the block.
    if (!framed || headerBytes < 0 || static_cast<std::size_t>(headerBytes) > limit - cursor) {
        failed = true;
        enteredHeaderSize = -1;
        if (room > 0)
            std::memset(header, 0, room);
        cursor = limit;
        return;
    }
    enteredHeaderSize = headerBytes;
    // Only as much header as the caller has room for is copied, but the whole stored header is
    // skipped: a 12-byte header read into 8 bytes loses its last 4.
    std::size_t taken = std::min(room, static_cast<std::size_t>(headerBytes));
    if (taken > 0)
        std::memcpy(header, buffer.data() + cursor, taken);
    cursor += static_cast<std::size_t>(headerBytes);
}

void TReader::ReadBytes(void* data, int size)
{
    if (size < 0 || (size > 0 && !data)) {
        failed = true;
        return;
    }
    Take(data, static_cast<std::size_t>(size));
}

void TReader::ReadObject(ql::IObject** out)
{
    int32_t position = 0;
    // A short read or a position outside the table yields null.
    bool complete = TakeInt32(&position);
    *out = complete && position >= 0 && static_cast<std::size_t>(position) < table.size() ? table[position] : nullptr;
}

void TReader::ReadBool(bool* out)
{
    unsigned char byte = 0;
    Take(&byte, 1);
    *out = byte != 0;
}

void TReader::ReadChar(char* out) { Take(out, 1); }

void TReader::ReadUChar(unsigned char* out) { Take(out, 1); }

void TReader::ReadShort(int16_t* out)
{
    unsigned char bytes[2];
    Take(bytes, 2);
    *out = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

void TReader::ReadUShort(uint16_t* out)
{
    unsigned char bytes[2];
    Take(bytes, 2);
    *out = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void TReader::ReadInt(int32_t* out) { TakeInt32(out); }

void TReader::ReadUInt(uint32_t* out)
{
    int32_t value;
    TakeInt32(&value);
    *out = static_cast<uint32_t>(value);
}

void TReader::ReadLong(int32_t* out) { TakeInt32(out); }

void TReader::ReadULong(uint32_t* out)
{
    int32_t value;
    TakeInt32(&value);
    *out = static_cast<uint32_t>(value);
}

// Copies count bytes from the cursor, or, when fewer remain before the limit,
// zeros and moves the cursor to the limit.
bool TReader::Take(void* out, std::size_t count)
{
    // Reads are bounded by limit, which is the end of the current block, or the end of the buffer
    // before any block is entered.
    if (count > limit - cursor) {
        std::memset(out, 0, count);
        cursor = limit;
        failed = true;
        return false;
    }
    if (count > 0)
        std::memcpy(out, buffer.data() + cursor, count);
    cursor += count;
    return true;
}

bool TReader::TakeInt32(int32_t* out)
{
    unsigned char bytes[4];
    bool complete = Take(bytes, 4);
    *out = static_cast<int32_t>(LoadLittle32(bytes));
    return complete;
}

// Sizes are the host's, but a negative or unallocatable one still must not
// escape as an exception: it leaves an empty stream.
bool TReader::Resize(int size)
{
    if (size < 0) {
        // Assigning a fresh vector frees the storage, which clear would keep.
        buffer = std::vector<unsigned char>();
        return false;
    }
    try {
        buffer.resize(static_cast<std::size_t>(size));
        return true;
    } catch (const std::exception&) {
        buffer = std::vector<unsigned char>();
        return false;
    }
}

void TReader::Restart()
{
    cursor = blockEnd = 0;
    enteredHeaderSize = -1;
    limit = buffer.size();
    failed = false;
}

}  // namespace qlpim

// nothrow new yields null instead of throwing when allocation fails.
QL_EXPORT ql::IWriter* QLCreateStandardWriter() { return new (std::nothrow) qlpim::TWriter(); }

QL_EXPORT ql::IReader* QLCreateStandardReader() { return new (std::nothrow) qlpim::TReader(); }
