#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ql/Geometry.h"
#include "ql/Surface.h"

namespace quorlin {

// A 32-bit picture the host owns: blue, green, red and alpha bytes, rows
// without padding, top row first. Moving it keeps the picture's pixel and
// row pointers valid.
class Picture {
public:
    // Empty for a size that no picture may have (a side below 1 or beyond
    // ql::kMaxPictureSide) or that memory cannot hold. The pixels start
    // undefined.
    static std::optional<Picture> For(ql::Extent size);

    ql::Image32& Image() { return image; }
    const ql::Image32& Image() const { return image; }

private:
    Picture() = default;

    std::unique_ptr<uint8_t[]> pixels;
    ql::Image32 image;
};

// Any PNG picture (palette, grey, grey and alpha, RGB, RGBA; 1 to 16 bits a
// sample; transparency chunk; interlaced or not) as 8-bit blue, green, red
// and alpha; without a transparency, alpha is 255. Throws Failure naming the
// file: "not a PNG picture", "damaged PNG picture", or a picture larger than
// ql::kMaxPictureSide a side, refused before its pixels are allocated.
Picture ReadPng(const std::string& path);
// The same from bytes already read; name stands for them in messages.
Picture DecodePng(const uint8_t* data, std::size_t size, const std::string& name);

// Writes a 24-bit surface as an RGB PNG file, atomically.
void WritePng(const std::string& path, const ql::DrawSurface& surface);

}  // namespace quorlin
