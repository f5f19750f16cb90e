#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tip {

// The picture of one tip: 32-bit pixels (blue, green, red, alpha), top row
// first, rows of width * 4 bytes.
class TipPicture {
public:
    static constexpr int kBytesPerPixel = 4;

    int Width() const { return width; }
    int Height() const { return height; }
    int Stride() const { return width * kBytesPerPixel; }
    uint32_t ByteSize() const { return static_cast<uint32_t>(pixels.size()); }
    uint8_t* Data() { return pixels.data(); }
    const uint8_t* Data() const { return pixels.data(); }
    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * Stride(); }
    const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * Stride(); }

    // Bytes a width x height picture takes, or -1 for a side that is
    // negative or beyond any picture's limit.
    static int64_t BytesFor(int64_t width, int64_t height);

    // Makes the picture |width| x |height|; the current size keeps the
    // pixels, another size starts them at 0. False, unchanged, for a size
    // no picture may have.
    bool Resize(int newWidth, int newHeight);

    // Reverses every row.
    void Mirror();
    // Reverses the order of the rows.
    void Flip();
    // Turns the pixels quarterTurns quarter turns counter-clockwise. The
    // picture keeps its size: the turned image is laid from the top-left
    // corner, clipped, and pixels it does not cover keep their values.
    void TurnCounterClockwise(int quarterTurns);

private:
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace tip
