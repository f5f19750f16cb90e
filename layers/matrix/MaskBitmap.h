#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace matrix {

// One byte per grid cell, rows top first, each row padded to a multiple of
// four bytes. Rows are found from the stride, so a bitmap with no bytes (a
// side of 0) costs nothing whatever its other side. Never copied implicitly.
class MaskBitmap {
public:
    MaskBitmap() = default;
    MaskBitmap(const MaskBitmap&) = delete;
    MaskBitmap& operator=(const MaskBitmap&) = delete;

    // Bytes per row: the width rounded up to whole 32-bit words.
    static int64_t StrideFor(int64_t width) { return (width + 3) / 4 * 4; }

    // Bytes that a width x height bitmap takes, or -1 when a side is negative
    // or longer than a grid's side may be: no size taken from a stream or a
    // model can ask for more memory than the largest grid's mask.
    static int64_t BytesFor(int64_t width, int64_t height);

    // Makes the bitmap |width| x |height|, all bytes 0; the current size keeps
    // the bytes. False, with the bitmap unchanged, when the size is refused or
    // memory runs out.
    bool Resize(int width, int height);

    // Takes over width x height data of exactly BytesFor(width, height) bytes.
    bool Adopt(int width, int height, std::vector<uint8_t>&& bytes);

    // Size and bytes of another bitmap; false (unchanged) when out of memory.
    bool CopyFrom(const MaskBitmap& other);

    // Back to 0 x 0.
    void Clear();

    void Fill(uint8_t value);

    int Width() const { return width; }
    int Height() const { return height; }
    int Stride() const { return stride; }
    uint32_t ByteSize() const { return byteSize; }
    uint8_t* Data() { return data.data(); }
    const uint8_t* Data() const { return data.data(); }
    uint8_t* Row(int y) { return data.data() + static_cast<size_t>(y) * stride; }
    const uint8_t* Row(int y) const { return data.data() + static_cast<size_t>(y) * stride; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

private:
    void Take(int newWidth, int newHeight, std::vector<uint8_t>& bytes);

    std::vector<uint8_t> data;
    uint32_t byteSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
};

}  // namespace matrix
