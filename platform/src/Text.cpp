#include "platform/Text.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

std::string Convert(const std::string& text, const char* to, const char* from)
{
    iconv_t converter = iconv_open(to, from);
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
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            result.push_back('?');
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
    return Convert(text, "UTF-8", "CP932");
}

std::string Utf8ToShiftJis(const std::string& text)
{
    return Convert(text, "CP932", "UTF-8");
}

}  // namespace platform
