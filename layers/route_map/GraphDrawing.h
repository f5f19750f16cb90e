#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "SurfaceMapping.h"

// The plain drawing of a graph, shared by the model's Render and the graph
// view: lines stepped along their longer axis, direction marks and node
// squares. Surfaces are DrawSurface or Image32 records (width, height, a
// row table) of PixelBytes bytes a pixel; paint(pixel) colours one pixel.
// Positions are 64-bit and may lie anywhere: only what falls on the
// surface is walked.
namespace route_map::drawing {

using Wide = __int128;

// Pixels first .. end - 1 of a walk.
struct Span {
    int64_t first;
    int64_t end;

    bool IsEmpty() const { return first >= end; }
    Span Within(const Span& other) const
    {
        return Span{std::max(first, other.first), std::min(end, other.end)};
    }
};

namespace detail {

// Floor division for a positive divisor, in 64 bits when the operands fit.
inline Wide FloorDiv(Wide a, Wide b)
{
    constexpr Wide kNarrow = Wide{1} << 62;
    if (a > -kNarrow && a < kNarrow && b < kNarrow) {
        const auto n = static_cast<int64_t>(a);
        const auto d = static_cast<int64_t>(b);
        return n >= 0 ? n / d : -((-n + d - 1) / d);
    }
    const Wide q = a / b;
    return q * b > a ? q - 1 : q;
}

}  // namespace detail

// The steps k of 0 .. count - 1 for which low <= start + k * step < high.
inline Span StepsBetween(Wide start, int64_t step, Wide low, Wide high, int64_t count)
{
    Wide first = 0;
    Wide end = count;
    if (step == 0) {
        if (start < low || start >= high)
            end = 0;
    } else if (step > 0) {
        first = std::max(first, -detail::FloorDiv(start - low, step));
        end = std::min(end, -detail::FloorDiv(start - high, step));
    } else {
        first = std::max(first, detail::FloorDiv(start - high, -Wide{step}) + 1);
        end = std::min(end, detail::FloorDiv(start - low, -Wide{step}) + 1);
    }
    first = std::min(first, Wide{count});
    return Span{static_cast<int64_t>(first), static_cast<int64_t>(std::max(first, end))};
}

// Rows a surface really has: its height, as far as its row table reaches.
template <class Surface>
int64_t RowsOf(const Surface& surface)
{
    return std::min<int64_t>(surface.height, static_cast<int64_t>(surface.rows.size()));
}

template <class Surface>
bool CanDrawOn(const Surface* surface)
{
    return surface && surface->pixels && surface->width > 0 && RowsOf(*surface) > 0;
}

// A box of pixels, both ends included.
struct Box {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;

    bool Holds(int64_t x, int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool IsEmpty() const { return left > right || top > bottom; }
    Box Within(const Box& other) const
    {
        return Box{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                   std::min(bottom, other.bottom)};
    }
};

inline Box BoxAround(SurfacePoint centre, int64_t halfWidth, int64_t halfHeight)
{
    return Box{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}

template <class Surface>
Box BoxOf(const Surface& surface)
{
    return Box{0, 0, int64_t{surface.width} - 1, RowsOf(surface) - 1};
}

template <int PixelBytes, class Surface>
uint8_t* PixelAt(Surface& surface, int64_t x, int64_t y)
{
    return surface.rows[static_cast<size_t>(y)] + x * PixelBytes;
}

// A one-pixel line stepped along its longer axis with 8 fractional bits,
// starting at one half; the end point is not drawn. Only the steps that
// land on the surface are walked.
template <int PixelBytes, class Surface, class Paint>
void StepLine(Surface& surface, SurfacePoint from, SurfacePoint to, Paint paint)
{
    const int64_t dx = to.x - from.x;
    const int64_t dy = to.y - from.y;
    if (dx == 0 && dy == 0)
        return;
    const bool flat = std::llabs(dx) > std::llabs(dy);
    const int64_t major = flat ? dx : dy;
    const int64_t count = std::llabs(major);
    const int64_t direction = major > 0 ? 1 : -1;
    const int64_t step = static_cast<int64_t>(Wide{flat ? dy : dx} * 256 / count);
    const int64_t majorStart = flat ? from.x : from.y;
    const Wide minorStart = Wide{flat ? from.y : from.x} * 256 + 128;
    const int64_t majorLimit = flat ? surface.width : RowsOf(surface);
    const int64_t minorLimit = flat ? RowsOf(surface) : surface.width;
    const Span steps = StepsBetween(majorStart, direction, 0, majorLimit, count)
                           .Within(StepsBetween(minorStart, step, 0, Wide{minorLimit} * 256, count));
    if (steps.IsEmpty())
        return;
    int64_t at = majorStart + steps.first * direction;
    auto minor = static_cast<int64_t>(minorStart + Wide{steps.first} * step);
    for (int64_t k = steps.first; k < steps.end; ++k, at += direction, minor += step)
        paint(flat ? PixelAt<PixelBytes>(surface, at, minor >> 8) : PixelAt<PixelBytes>(surface, minor >> 8, at));
}

// The first position of the line from a to b, both ends included, that
// lies in the box: a; then the steps from a towards b along the longer
// axis, the other coordinate a truncated proportion; then b. Only the steps
// over the box are walked.
inline bool FirstInside(const Box& box, SurfacePoint a, SurfacePoint b, SurfacePoint* out)
{
    const auto take = [&](int64_t x, int64_t y) {
        if (!box.Holds(x, y))
            return false;
        *out = SurfacePoint{x, y};
        return true;
    };
    if (take(a.x, a.y))
        return true;
    const int64_t dx = b.x - a.x;
    const int64_t dy = b.y - a.y;
    const bool flat = std::llabs(dx) > std::llabs(dy);
    if (flat || dy != 0) {
        const int64_t major = flat ? dx : dy;
        const int64_t direction = major > 0 ? 1 : -1;
        const int64_t from = flat ? a.x : a.y;
        const Span steps = flat ? StepsBetween(from, direction, box.left, Wide{box.right} + 1, std::llabs(major))
                                : StepsBetween(from, direction, box.top, Wide{box.bottom} + 1, std::llabs(major));
        for (int64_t k = steps.first; k < steps.end; ++k) {
            const int64_t at = from + k * direction;
            const auto minor = static_cast<int64_t>(Wide{at - from} * (flat ? dy : dx) / major);
            if (flat ? take(at, a.y + minor) : take(a.x + minor, at))
                return true;
        }
    }
    return take(b.x, b.y);
}

template <int PixelBytes, class Surface, class Paint>
void FillBox(Surface& surface, const Box& box, Paint paint)
{
    const Box inside = box.Within(BoxOf(surface));
    for (int64_t y = inside.top; y <= inside.bottom; ++y)
        for (int64_t x = inside.left; x <= inside.right; ++x)
            paint(PixelAt<PixelBytes>(surface, x, y));
}

// The ellipse inscribed in the box, its edges included.
template <int PixelBytes, class Surface, class Paint>
void FillEllipse(Surface& surface, const Box& box, Paint paint)
{
    const double a = static_cast<double>(box.right - box.left + 1) / 2.0;
    const double b = static_cast<double>(box.bottom - box.top + 1) / 2.0;
    const double cx = static_cast<double>(box.left) + a;
    const double cy = static_cast<double>(box.top) + b;
    const Box inside = box.Within(BoxOf(surface));
    for (int64_t y = inside.top; y <= inside.bottom; ++y)
        for (int64_t x = inside.left; x <= inside.right; ++x) {
            const double u = (static_cast<double>(x) + 0.5 - cx) / a;
            const double v = (static_cast<double>(y) + 0.5 - cy) / b;
            if (u * u + v * v <= 1.0)
                paint(PixelAt<PixelBytes>(surface, x, y));
        }
}

// The sizes of the plain graph's drawing: half a node for its square, a
// quarter for the direction mark.
struct NodeBoxes {
    int64_t halfWidth;
    int64_t halfHeight;
    int64_t quarterWidth;
    int64_t quarterHeight;

    static NodeBoxes Of(int32_t nodeWidth, int32_t nodeHeight)
    {
        return NodeBoxes{nodeWidth / 2, nodeHeight / 2, nodeWidth / 4, nodeHeight / 4};
    }
};

// A link of the plain graph: its line, then the disc that marks its
// direction around the line's first position in the end node's square.
template <int PixelBytes, class Surface, class PaintLine, class PaintMark>
void DrawPlainLink(Surface& surface, SurfacePoint from, SurfacePoint to, const NodeBoxes& sizes, PaintLine line,
                   PaintMark mark)
{
    StepLine<PixelBytes>(surface, from, to, line);
    SurfacePoint at{0, 0};
    if (FirstInside(BoxAround(to, sizes.halfWidth, sizes.halfHeight), from, to, &at))
        FillEllipse<PixelBytes>(surface, BoxAround(at, sizes.quarterWidth, sizes.quarterHeight), mark);
}

}  // namespace route_map::drawing
