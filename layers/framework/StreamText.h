#pragma once

#include <cstdint>
#include <string>

#include "ql/Stream.h"
#include "ql/Text.h"

namespace ql {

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
