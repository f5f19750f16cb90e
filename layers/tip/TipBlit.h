#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "PictureWalk.h"
#include "TipPicture.h"

namespace tip {

// Where a tip lands, in surface pixels held in 64 bits. Left beyond right
// (or top beyond bottom) reads the picture the other way along that axis,
// which is how mirrored and flipped tips are drawn.
struct TipRect {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

// The rectangle with left and right exchanged when mirrored, top and bottom
// when flipped.
inline TipRect Oriented(TipRect area, bool mirror, bool flip)
{
    if (mirror)
        std::swap(area.left, area.right);
    if (flip)
        std::swap(area.top, area.bottom);
    return area;
}

// Scales the whole picture onto the rectangle, nearest neighbour, turned
// rotation quarter turns counter-clockwise: with one turn the destination's
// first row walks the picture's right column from top to bottom and each
// further row moves one column left. A rectangle less than a pixel wide or
// high draws nothing. put(target, source) writes one pixel.
template <int TargetBytes, class Surface, class Put>
void BlitTip(Surface& surface, const TipPicture& picture, TipRect area, int rotation, Put put)
{
    const bool reversedX = area.left > area.right;
    const bool reversedY = area.top > area.bottom;
    if (reversedX)
        std::swap(area.left, area.right);
    if (reversedY)
        std::swap(area.top, area.bottom);
    const ql::WalkArea target{area.left, area.top, area.right - area.left, area.bottom - area.top};
    if (target.width == 0 || target.height == 0)
        return;
    const bool turned = rotation % 2 == 1;
    const bool backwardsX = (rotation == 2 || rotation == 3) != reversedX;
    const bool backwardsY = (rotation == 1 || rotation == 2) != reversedY;
    const int64_t pixelBytes = TipPicture::kBytesPerPixel;
    const ql::PictureAxes axes{picture.Data(), turned ? picture.Stride() : pixelBytes,
                               turned ? pixelBytes : picture.Stride(), turned ? picture.Height() : picture.Width(),
                               turned ? picture.Width() : picture.Height()};
    ql::WalkPicture<TargetBytes>(surface, target, ql::FixedWalk::Over(0, axes.extentX, target.width, backwardsX),
                                 ql::FixedWalk::Over(0, axes.extentY, target.height, backwardsY), axes, put);
}

// Replaces a 32-bit target pixel, alpha included.
inline void CopyPixel(uint8_t* target, const uint8_t* source) { std::memcpy(target, source, 4); }

}  // namespace tip
