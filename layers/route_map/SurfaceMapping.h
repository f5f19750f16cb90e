#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "ql/Geometry.h"

// Where a route map's layer pixels land on a drawing surface. Positions and
// scales come from outside (node positions over the whole 32-bit range,
// destination and source rectangles of any size), so mapped positions are
// held in 64 bits and the products that lead to them in 128.
namespace route_map {

// A point on a surface.
struct SurfacePoint {
    int64_t x;
    int64_t y;
};

// A rectangle on a surface; right and bottom are exclusive.
struct SurfaceRect {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

// The mapping of a drawing from its destination and source rectangles:
// scales in 16.16 fixed point, the destination's top-left corner where the
// layer's (0, 0) lands (the source's origin is not subtracted).
class SurfaceMapping {
public:
    static constexpr int64_t kOne = int64_t{1} << 16;
    // Mapped positions are held within this distance of the surface's
    // origin: farther than any surface reaches, near enough that the
    // difference of two positions and a link's length stay inside 64 bits.
    static constexpr int64_t kFar = int64_t{1} << 61;

    // Nothing when the source has no width or no height.
    static std::optional<SurfaceMapping> Between(const ql::Rect& destination, const ql::Rect& source)
    {
        const int64_t sourceWidth = int64_t{source.right} - source.left;
        const int64_t sourceHeight = int64_t{source.bottom} - source.top;
        if (sourceWidth == 0 || sourceHeight == 0)
            return std::nullopt;
        return SurfaceMapping(destination.left, destination.top,
                              (int64_t{destination.right} - destination.left) * kOne / sourceWidth,
                              (int64_t{destination.bottom} - destination.top) * kOne / sourceHeight);
    }

    // Layer pixels are surface pixels.
    static SurfaceMapping Identity() { return SurfaceMapping(0, 0, kOne, kOne); }

    SurfacePoint Map(int32_t x, int32_t y) const { return SurfacePoint{Place(left, x, sx), Place(top, y, sy)}; }
    // A length (half a picture or a node), scaled without the offset.
    int64_t ScaleX(int64_t length) const { return Scale(length, sx); }
    int64_t ScaleY(int64_t length) const { return Scale(length, sy); }
    // A point from elsewhere held as mapped points are.
    static SurfacePoint Held(SurfacePoint point)
    {
        return SurfacePoint{std::clamp(point.x, -kFar, kFar), std::clamp(point.y, -kFar, kFar)};
    }
    // The horizontal scale, 1 for a layer drawn pixel for pixel.
    double HorizontalFactor() const { return static_cast<double>(sx) / kOne; }

private:
    SurfaceMapping(int64_t left, int64_t top, int64_t sx, int64_t sy) : left(left), top(top), sx(sx), sy(sy) {}

    static int64_t Scale(int64_t length, int64_t scale)
    {
        const __int128 scaled = static_cast<__int128>(length) * scale / kOne;
        return static_cast<int64_t>(std::clamp<__int128>(scaled, -kFar, kFar));
    }
    static int64_t Place(int64_t origin, int32_t position, int64_t scale)
    {
        const __int128 placed = origin + static_cast<__int128>(position) * scale / kOne;
        return static_cast<int64_t>(std::clamp<__int128>(placed, -kFar, kFar));
    }

    int64_t left;
    int64_t top;
    int64_t sx;
    int64_t sy;
};

}  // namespace route_map
