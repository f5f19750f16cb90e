#pragma once

#include <cstddef>  // PixelBuffer.h uses size_t without including it
#include <cstdint>

#include "PixelBuffer.h"

namespace rgb_image {

// A pixel as an unsigned 32-bit value 0xAARRGGBB; in a picture its bytes are
// blue, green, red and alpha. Colours are not premultiplied.
using Pixel = uint32_t;

inline Pixel LoadPixel(const uint8_t* at)
{
    return Pixel{at[0]} | Pixel{at[1]} << 8 | Pixel{at[2]} << 16 | Pixel{at[3]} << 24;
}

inline void StorePixel(uint8_t* at, Pixel value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The pixel that laying source over destination gives: destination's alpha
// weighted by weight and source's by weight2 (each held to 0..255), then
// source over destination in 16.16 fixed point. The layer operations pass
// (255, opacity) to merge, (0, 255) to copy exactly and (coverage, 0) to
// fade a pixel out.
Pixel CompositePixel(Pixel destination, Pixel source, int weight, int weight2);

// How unlike a cell holding b is to one holding a: per colour channel the
// difference of the channel times its alpha, blue and green taken whole and
// red divided by 255. 0 for equal pixels.
int ColourDistance(Pixel a, Pixel b);

// out[i] := 255 when ColourDistance(reference, pixel i) is below tolerance,
// else 0, for count pixels of blue, green, red and alpha bytes.
void MarkSimilarPixels(Pixel reference, int tolerance, const uint8_t* pixels, int count, uint8_t* out);

// Makes the picture |width| x |height|, every pixel transparent black, unless
// (width, height) is its size already; the old pixels are not kept. A side
// beyond ql::kMaxPictureSide, or a picture memory cannot hold, leaves it
// empty (0 x 0) and gives false.
bool ResizePicture(ql::TImage32Buffer& picture, int width, int height);

}  // namespace rgb_image
