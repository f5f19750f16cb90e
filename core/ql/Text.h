#pragma once

#include <cstdint>
#include <string>

#include "ql/Info.h"

namespace ql {

// The longest name or text an object keeps: the plug-in manager copies names
// into the 1024-byte dialog records, terminator included.
inline constexpr uint32_t kMaxTextLength = kInfoNameSize - 1;

inline bool IsShiftJisLeadByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

inline bool IsShiftJisTrailByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x40 && value <= 0xFC && value != 0x7F;
}

// True when the byte at `at` and the next one are one two-byte character;
// a lead byte without a trail byte after it stands alone.
inline bool StartsShiftJisPair(const std::string& text, size_t at)
{
    return at + 1 < text.size() && IsShiftJisLeadByte(text[at]) && IsShiftJisTrailByte(text[at + 1]);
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

}  // namespace ql
