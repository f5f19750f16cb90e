#pragma once

#include <cstdlib>
#include <string>

namespace lifecycle_test {

// A Shift-JIS text from its bytes written out as hex pairs ("94 77 8C 69").
inline std::string Sjis(const char* hex)
{
    std::string text;
    char* end = nullptr;
    for (const char* at = hex; *at; at = end) {
        const long byte = std::strtol(at, &end, 16);
        if (end == at)
            break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

}  // namespace lifecycle_test
