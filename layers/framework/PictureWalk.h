#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ql {

// Nearest-neighbour scaling of a picture onto a surface, in 16.16 fixed
// point, shared by the views that draw pictures at any scale.
inline constexpr int kFixedShift = 16;
inline constexpr int64_t kFixedOne = int64_t{1} << kFixedShift;

// One axis of the walk: destination pixel i, counted from the destination's
// first pixel, takes the picture index (start + i * step) >> 16.
struct FixedWalk {
    int64_t start = 0;
    int64_t step = 0;

    // Walks the picture indices first .. first + extent - 1 over pixels
    // destination pixels (pixels > 0). Backwards starts one unit below the
    // end, so that the first index taken is the last one of the range.
    static FixedWalk Over(int64_t first, int64_t extent, int64_t pixels, bool backwards)
    {
        const int64_t step = extent * kFixedOne / pixels;
        if (backwards)
            return FixedWalk{(first + extent) * kFixedOne - 1, -step};
        return FixedWalk{first * kFixedOne, step};
    }

    int64_t IndexAt(int64_t i) const { return (start + i * step) >> kFixedShift; }
};

// Destination pixels first .. end - 1 of a walk.
struct PixelRange {
    int64_t first;
    int64_t end;

    bool IsEmpty() const { return first >= end; }
};

namespace walk_detail {

// The smallest i >= 0 with start + i * step >= bound, for step > 0.
inline int64_t FirstReaching(int64_t start, int64_t step, int64_t bound)
{
    if (start >= bound)
        return 0;
    return (bound - start + step - 1) / step;
}

// The destination pixels whose picture index lies in 0 .. extent - 1: the
// index moves one way only, so they form one run.
inline PixelRange InsidePicture(const FixedWalk& walk, int64_t pixels, int64_t extent)
{
    const int64_t low = 0;
    const int64_t high = extent * kFixedOne;  // first coordinate past the picture
    if (walk.step == 0) {
        const bool inside = walk.start >= low && walk.start < high;
        return PixelRange{0, inside ? pixels : 0};
    }
    if (walk.step > 0)
        return PixelRange{FirstReaching(walk.start, walk.step, low),
                          FirstReaching(walk.start, walk.step, high)};
    // Backwards: mirror the coordinates so the walk runs forwards.
    return PixelRange{FirstReaching(-walk.start, -walk.step, 1 - high), FirstReaching(-walk.start, -walk.step, 1)};
}

}  // namespace walk_detail

// The pixels of a walk of pixels destination pixels starting at origin that
// land inside 0 .. limit - 1 and read an index inside 0 .. extent - 1.
inline PixelRange DrawableRange(const FixedWalk& walk, int64_t origin, int64_t pixels, int64_t limit, int64_t extent)
{
    const PixelRange picture = walk_detail::InsidePicture(walk, pixels, extent);
    return PixelRange{std::max({int64_t{0}, -origin, picture.first}),
                      std::min({pixels, limit - origin, picture.end})};
}

// Where a picture's pixels lie for a walk: the pixel of index u along the
// destination's x axis and v along its y axis starts at base + u * strideX +
// v * strideY, so turning a picture is a matter of exchanging the strides.
struct PictureAxes {
    const uint8_t* base;
    int64_t strideX;
    int64_t strideY;
    int64_t extentX;
    int64_t extentY;
};

// A destination area in 64 bits: its top-left pixel and its size.
struct WalkArea {
    int64_t left;
    int64_t top;
    int64_t width;
    int64_t height;
};

// Walks the area of a surface (DrawSurface or Image32: width, height and a
// row table) of TargetBytes bytes a pixel, calling put(target, source) for
// every pixel that lies on the surface and reads inside the picture, with
// one addition per pixel and no division inside the loops.
template <int TargetBytes, class Surface, class Put>
void WalkPicture(Surface& surface, const WalkArea& area, const FixedWalk& alongX, const FixedWalk& alongY,
                 const PictureAxes& picture, Put put)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    const int64_t surfaceRows = std::min<int64_t>(surface.height, static_cast<int64_t>(surface.rows.size()));
    const PixelRange columns = DrawableRange(alongX, area.left, area.width, surface.width, picture.extentX);
    const PixelRange rows = DrawableRange(alongY, area.top, area.height, surfaceRows, picture.extentY);
    if (columns.IsEmpty() || rows.IsEmpty())
        return;
    for (int64_t j = rows.first; j < rows.end; ++j) {
        const uint8_t* line = picture.base + alongY.IndexAt(j) * picture.strideY;
        uint8_t* target = surface.rows[static_cast<size_t>(area.top + j)] + (area.left + columns.first) * TargetBytes;
        int64_t u = alongX.start + columns.first * alongX.step;
        for (int64_t i = columns.first; i < columns.end; ++i, u += alongX.step, target += TargetBytes)
            put(target, line + (u >> kFixedShift) * picture.strideX);
    }
}

// The 8-bit blend of a picture pixel over a surface pixel: the pixel's
// alpha scaled by the opacity gives the weight v (0 to 255), and each
// channel becomes p * (256 - v) / 256 + s * (v + 1) / 256, which never
// exceeds 255 and replaces p exactly when v is 255.
inline int BlendWeight(int alpha, int opacity) { return ((alpha + 1) * opacity) >> 8; }

inline uint8_t BlendChannel(uint8_t surface, uint8_t picture, int weight)
{
    return static_cast<uint8_t>(((surface * (256 - weight)) >> 8) + ((picture * (weight + 1)) >> 8));
}

// Blends a blue-green-red-alpha pixel over a blue-green-red one.
inline void BlendPixel(uint8_t* target, const uint8_t* source, int opacity)
{
    const int weight = BlendWeight(source[3], opacity);
    target[0] = BlendChannel(target[0], source[0], weight);
    target[1] = BlendChannel(target[1], source[1], weight);
    target[2] = BlendChannel(target[2], source[2], weight);
}

}  // namespace ql
