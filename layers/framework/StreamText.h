#pragma once

#include <cstdint>
#include <string>

#include "ql/Stream.h"

namespace ql {

// The longest name or text a layer keeps: the plug-in manager copies names
// into the 1024-byte records of the property dialogs, terminator included.
inline constexpr uint32_t kMaxTextLength = 1023;

inline bool IsShiftJisLeadByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

// The text cut to kMaxTextLength bytes without splitting a two-byte
// character; null counts as the empty text.
inline std::string LimitText(const char* text)
{
    if (!text)
        return std::string();
    size_t end = 0;
    while (end < kMaxTextLength && text[end]) {
        const size_t next = end + (IsShiftJisLeadByte(text[end]) && text[end + 1] ? 2 : 1);
        if (next > kMaxTextLength)
            break;
        end = next;
    }
    return std::string(text, end);
}

// A text in a record: its length in 4 bytes, then its bytes without a
// terminator.
inline void WriteText(IWriter* writer, const std::string& text)
{
    writer->WriteULong(static_cast<uint32_t>(text.size()));
    writer->WriteBytes(text.data(), static_cast<int>(text.size()));
}

// Reads what WriteText wrote. The length comes from the stream, so one
// beyond kMaxTextLength or beyond what the reader still holds refuses the
// record (false, out untouched) before anything is allocated or read.
inline bool ReadText(IReader* reader, std::string* out)
{
    uint32_t length = 0;
    reader->ReadULong(&length);
    if (length > kMaxTextLength || !CanRead(reader, length))
        return false;
    char bytes[kMaxTextLength];
    reader->ReadBytes(bytes, static_cast<int>(length));
    out->assign(bytes, length);
    return true;
}

}  // namespace ql
