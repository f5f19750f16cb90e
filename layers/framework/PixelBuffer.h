#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "ql/Surface.h"

namespace ql {

// Owns the pixel memory of a DrawSurface or Image32 record and keeps the
// record's size, stride and row table in step with it. The record points into
// this object, so it is neither copied nor moved.
template <class Record, int BitsPerPixel>
class TPixelBuffer {
public:
    TPixelBuffer() = default;
    TPixelBuffer(const TPixelBuffer&) = delete;
    TPixelBuffer& operator=(const TPixelBuffer&) = delete;

    // Bytes per row: whole 32-bit words, as in a device-independent bitmap.
    static int64_t Stride(int64_t width) { return (width * BitsPerPixel + 31) / 32 * 4; }

    // Replaces the picture by a zero-filled one of the given size. False, with
    // the picture left as it was, when a side is negative, the byte count does
    // not fit the record's 32-bit size, or memory runs out.
    bool Allocate(int width, int height)
    {
        if (width < 0 || height < 0)
            return false;
        const int64_t stride = Stride(width);
        if (stride * height > std::numeric_limits<int32_t>::max())
            return false;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t*> rows;
        try {
            pixels.resize(static_cast<size_t>(stride * height));
            rows.resize(static_cast<size_t>(height));
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int y = 0; y < height; ++y)
            rows[y] = pixels.data() + y * stride;
        memory.swap(pixels);
        record.pixels = memory.data();
        record.size = static_cast<int32_t>(stride * height);
        record.width = width;
        record.height = height;
        record.stride = static_cast<int32_t>(stride);
        record.rows.swap(rows);
        return true;
    }

    Record* Get() { return &record; }
    const Record* Get() const { return &record; }

private:
    std::vector<uint8_t> memory;
    Record record;
};

// 24-bit blue-green-red surface for views to draw into.
using TDrawSurfaceBuffer = TPixelBuffer<DrawSurface, 24>;
// 32-bit blue-green-red-alpha picture for models to render into.
using TImage32Buffer = TPixelBuffer<Image32, 32>;

}  // namespace ql
