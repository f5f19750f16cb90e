#pragma once

#include <cstdint>
#include <vector>

namespace ql {

// 24-bit picture that views draw into: top row first, blue-green-red bytes,
// rows padded to a multiple of four bytes.
struct DrawSurface {
    uint8_t* pixels = nullptr;
    int32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    std::vector<uint8_t*> rows;
};

// 32-bit picture that models render into: blue-green-red-alpha, no padding.
struct Image32 {
    uint8_t* pixels = nullptr;
    int32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    std::vector<uint8_t*> rows;
};

}  // namespace ql
