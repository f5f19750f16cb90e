/*
 * Converts text between Shift JIS (code page 932), UTF-8 and UTF-32 through iconv, putting a
 * question mark in the target encoding for each byte it cannot convert instead of failing.
 */
#include "platform/Text.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

// A byte that does not start a character of the source becomes the
// replacement, written in the target's encoding.
std::string Convert(const std::string& text, const char* to, const char* from, const std::string& replacement)
{
    iconv_t converter = iconv_open(to, from);
    // If iconv cannot open this pair of encodings, the input comes back unconverted.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return text;
    std::string result;
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, out - buffer);
        // E2BIG only means the buffer filled, and the loop drains it again; any other error skips
        // one input byte and writes the replacement.
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            result += replacement;
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return result;
}

}  // namespace

std::string ShiftJisToUtf8(const std::string& text)
{
    return Convert(text, "UTF-8", "CP932", "?");
}

std::string Utf8ToShiftJis(const std::string& text)
{
    return Convert(text, "CP932", "UTF-8", "?");
}

std::u32string ShiftJisToUtf32(const std::string& text)
{
    // The replacement is a whole little-endian unit, so the output stays in four-byte steps, which
    // are assembled low byte first whatever the host order.
    const std::string units = Convert(text, "UTF-32LE", "CP932", std::string("?\0\0\0", 4));
    std::u32string characters;
    for (size_t at = 0; at + 4 <= units.size(); at += 4) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(units.data() + at);
        characters.push_back(char32_t{bytes[0]} | char32_t{bytes[1]} << 8 | char32_t{bytes[2]} << 16 |
                             char32_t{bytes[3]} << 24);
    }
    return characters;
}

}  // namespace platform
