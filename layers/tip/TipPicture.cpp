/*
 * Resizes, mirrors, flips and turns a tip's 32-bit pixel buffer in place; only Resize changes the
 * dimensions, so turns of a non-square picture are clipped.
 */
#include "TipPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ql/Limits.h"

namespace tip {

int64_t TipPicture::BytesFor(int64_t width, int64_t height)
{
    if (!ql::IsSideWithin(width, ql::kMaxPictureSide) || !ql::IsSideWithin(height, ql::kMaxPictureSide))
        return -1;
    return width * height * kBytesPerPixel;
}

bool TipPicture::Resize(int newWidth, int newHeight)
{
    // A negative side counts by its size: -3 x 2 becomes 3 x 2.
    const int64_t magnitudeX = std::llabs(int64_t{newWidth});
    const int64_t magnitudeY = std::llabs(int64_t{newHeight});
    // An unchanged size returns before the buffer is touched, keeping its pixels.
    if (magnitudeX == width && magnitudeY == height)
        return true;
    const int64_t bytes = BytesFor(magnitudeX, magnitudeY);
    if (bytes < 0)
        return false;
    pixels.assign(static_cast<size_t>(bytes), 0);
    width = static_cast<int32_t>(magnitudeX);
    height = static_cast<int32_t>(magnitudeY);
    return true;
}

void TipPicture::Mirror()
{
    for (int y = 0; y < height; ++y) {
        // Whole 32-bit pixels are reversed, so each pixel keeps its channel order.
        uint32_t* row = reinterpret_cast<uint32_t*>(Row(y));
        std::reverse(row, row + width);
    }
}

void TipPicture::Flip()
{
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(Row(y), Row(y) + Stride(), Row(height - 1 - y));
}

void TipPicture::TurnCounterClockwise(int quarterTurns)
{
    // Normalises any count, negative too, to 0..3: -1 gives 3, 5 gives 1.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0 || width == 0 || height == 0)
        return;
    // Pixels are read from a copy because the loop overwrites the buffer it reads.
    const std::vector<uint8_t> source = pixels;
    const auto pixelAt = [&](int x, int y) { return source.data() + (static_cast<size_t>(y) * width + x) * 4; };
    // The turned image is height x width for odd turns, width x height for a
    // half turn; only what falls inside the picture is written.
    const int turnedWidth = turns == 2 ? width : height;
    const int turnedHeight = turns == 2 ? height : width;
    // For a 4 x 2 picture turned once, the turned image is 2 x 4, so only 2 rows of 2 pixels are
    // written; the top-left takes source pixel (3, 0).
    for (int y = 0; y < std::min(turnedHeight, height); ++y)
        for (int x = 0; x < std::min(turnedWidth, width); ++x) {
            const uint8_t* from = nullptr;
            if (turns == 1)
                from = pixelAt(width - 1 - y, x);
            else if (turns == 2)
                from = pixelAt(width - 1 - x, height - 1 - y);
            else
                from = pixelAt(y, height - 1 - x);
            std::memcpy(Row(y) + x * kBytesPerPixel, from, kBytesPerPixel);
        }
}

}  // namespace tip
