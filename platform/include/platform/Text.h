#pragma once

#include <string>

namespace platform {

// The system's texts are Shift-JIS; terminals and command lines speak UTF-8.
// Bytes that cannot be converted become '?'.
std::string ShiftJisToUtf8(const std::string& text);
std::string Utf8ToShiftJis(const std::string& text);
// The characters of a Shift-JIS text, for drawing it glyph by glyph.
std::u32string ShiftJisToUtf32(const std::string& text);

}  // namespace platform
