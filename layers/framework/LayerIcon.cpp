/*
 * Draws a 24-bit icon bitmap into a rectangle of a draw surface, scaling it by nearest-neighbour
 * sampling in 16.16 fixed point and skipping pixels equal to the first pixel of the icon's row 0.
 * HoldsItsPixels checks the bitmap's sizes before any pixel is read, and DrawLayerIcon loads a
 * bitmap resource and passes it on.
 */
#include "LayerIcon.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Rects.h"

namespace ql {

namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kFractionBits = 16;

// 16.16 fixed-point step through the icon per destination pixel.
int64_t Step(int32_t iconSize, int64_t destinationSize)
{
    // Example: a 16-pixel side drawn over 32 pixels gives (16 << 16) / 32 = 32768, so destination
    // offset x reads icon index (x * 32768) >> 16 = x / 2.
    return (int64_t{iconSize} << kFractionBits) / destinationSize;
}

bool HoldsItsPixels(const platform::Bitmap24& icon)
{
    // The stride must cover a row of width * 3 bytes and the vector must cover height strides, so
    // any index below the icon's width and height reads inside it.
    return icon.width > 0 && icon.height > 0 && int64_t{icon.stride} >= int64_t{icon.width} * kBytesPerPixel &&
           static_cast<int64_t>(icon.pixels.size()) >= int64_t{icon.stride} * icon.height;
}

}  // namespace

void DrawIconBitmap(const platform::Bitmap24& icon, DrawSurface* surface, const Rect* destination)
{
    if (!surface || !destination || !HoldsItsPixels(icon))
        return;
    const Rect area = NormalizeRect(*destination);
    const int64_t width = int64_t{area.right} - area.left;
    const int64_t height = int64_t{area.bottom} - area.top;
    if (width == 0 || height == 0)
        return;
    const int64_t stepX = Step(icon.width, width);
    const int64_t stepY = Step(icon.height, height);
    // Bounding by the row table's length as well keeps a short table from being indexed past its
    // end.
    const int64_t surfaceHeight = std::min<int64_t>(surface->height, static_cast<int64_t>(surface->rows.size()));
    const int64_t left = std::max<int64_t>(area.left, 0);
    const int64_t right = std::min<int64_t>(area.right, surface->width);
    const int64_t top = std::max<int64_t>(area.top, 0);
    const int64_t bottom = std::min<int64_t>(area.bottom, surfaceHeight);
    const uint8_t* transparent = icon.Row(0);

    for (int64_t y = top; y < bottom; ++y) {
        // The offset is taken from the unclipped area's top, so clipping does not shift the
        // sampling; as the offset stays below the area's height, the row index stays below the
        // icon's height.
        const uint8_t* source = icon.Row(static_cast<int32_t>(((y - area.top) * stepY) >> kFractionBits));
        uint8_t* target = surface->rows[y];
        for (int64_t x = left; x < right; ++x) {
            const uint8_t* pixel = source + (((x - area.left) * stepX) >> kFractionBits) * kBytesPerPixel;
            if (std::memcmp(pixel, transparent, kBytesPerPixel) != 0)
                std::memcpy(target + x * kBytesPerPixel, pixel, kBytesPerPixel);
        }
    }
}

// A failed load draws nothing.
void DrawLayerIcon(int resourceId, DrawSurface* surface, const Rect* destination)
{
    platform::Bitmap24 icon;
    if (platform::LoadBitmapResource(resourceId, &icon))
        DrawIconBitmap(icon, surface, destination);
}

}  // namespace ql
