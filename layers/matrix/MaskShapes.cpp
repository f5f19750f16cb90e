#include "MaskShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "GridGeometry.h"

namespace matrix::shapes {

namespace {

// Arithmetic shift right by 8: the cell of a 24.8 coordinate, rounding
// towards negative infinity.
int64_t CellOf(int64_t fixed) { return fixed >> 8; }

void SetCell(MaskBitmap& bitmap, uint8_t value, int64_t x, int64_t y)
{
    if (x >= 0 && y >= 0 && x < bitmap.Width() && y < bitmap.Height())
        bitmap.Row(static_cast<int>(y))[x] = value;
}

// Range of steps k in [0, count) for which start + k * direction lies in
// [0, limit).
struct StepRange {
    int64_t first;
    int64_t last;
};

StepRange StepsInside(int64_t start, int direction, int64_t count, int64_t limit)
{
    if (direction > 0)
        return StepRange{std::max<int64_t>(0, -start), std::min(count - 1, limit - 1 - start)};
    return StepRange{std::max<int64_t>(0, start - limit + 1), std::min(count - 1, start)};
}

// The ellipse inscribed in a box, in double precision.
struct Ellipse {
    double cx;
    double cy;
    double aSquared;
    double k;

    explicit Ellipse(const ql::Rect& box)
    {
        const double a = (static_cast<double>(box.right) - box.left) / 2;
        const double b = (static_cast<double>(box.bottom) - box.top) / 2;
        cx = (static_cast<double>(box.left) + box.right) / 2;
        cy = (static_cast<double>(box.top) + box.bottom) / 2;
        aSquared = a * a;
        k = aSquared / (b * b);
    }

    // Half the run length of row y, less half a cell.
    double HalfRun(int64_t y) const
    {
        const double d = static_cast<double>(y) - cy + 0.5;
        return std::sqrt(std::max(0.0, aSquared - k * d * d)) - 0.5;
    }
};

int64_t Floor(double value) { return static_cast<int64_t>(std::floor(value)); }
int64_t Ceil(double value) { return static_cast<int64_t>(std::ceil(value)); }

bool IsColumn(const ql::Rect& box) { return static_cast<int64_t>(box.right) - box.left == 1; }

// One row of an ellipse outline: the left and right steps from the previous
// row's half run to this one's.
double FrameRow(MaskBitmap& bitmap, uint8_t value, const Ellipse& shape, int64_t y, double previous)
{
    const double u = shape.HalfRun(y);
    const int64_t n = std::max<int64_t>(1, Floor(shape.cx - previous) - Floor(shape.cx - u));
    const int64_t left = Floor(shape.cx - u);
    const int64_t right = Ceil(shape.cx + u) - n;
    FillRun(bitmap, value, y, left, left + n);
    FillRun(bitmap, value, y, right, right + n);
    return u;
}

// A side of the polygon walked downwards: it crosses rows [top, bottom)
// and moves by increment per row. Its x, in 24.8, is the one on row top
// until the side enters the walk, and the one on the walked row after that.
struct Edge {
    int64_t x;
    int64_t increment;
    int32_t top;
    int32_t bottom;
};

bool ByX(const Edge& a, const Edge& b) { return a.x < b.x; }

Edge Downwards(const ql::Point& upper, const ql::Point& lower)
{
    const int64_t increment =
        (static_cast<int64_t>(lower.x) - upper.x) * 256 / (static_cast<int64_t>(lower.y) - upper.y);
    return Edge{static_cast<int64_t>(upper.x) * 256, increment, upper.y, lower.y};
}

// The sides that cross some row of [first, last], in the order they reach
// that range. Each point joins the next and the last the first, so two
// points make the same side twice; horizontal sides cross no row.
std::vector<Edge> SidesCrossing(const ql::Point* points, int count, int64_t first, int64_t last)
{
    std::vector<Edge> sides;
    for (int i = 0; i < count; ++i) {
        const ql::Point& from = points[i];
        const ql::Point& to = points[(i + 1) % count];
        if (from.y == to.y)
            continue;
        const Edge side = from.y < to.y ? Downwards(from, to) : Downwards(to, from);
        if (side.bottom > first && side.top <= last)
            sides.push_back(side);
    }
    std::sort(sides.begin(), sides.end(), [first](const Edge& a, const Edge& b) {
        return std::max<int64_t>(a.top, first) < std::max<int64_t>(b.top, first);
    });
    return sides;
}

// Moves the walk on to row y: drops the edges that end above it and steps
// the others, in one pass that also keeps them in order of x. Edges change
// order only where they cross, so that insertion costs the edges plus the
// crossings; an outline tangled enough to need more moves is sorted whole.
void StepTo(std::vector<Edge>& active, int64_t y)
{
    size_t kept = 0;
    size_t moves = 0;
    bool tangled = false;
    for (size_t i = 0; i < active.size(); ++i) {
        Edge edge = active[i];
        if (edge.bottom <= y)
            continue;
        edge.x += edge.increment;
        size_t at = kept;
        for (; !tangled && at > 0 && active[at - 1].x > edge.x; --at)
            active[at] = active[at - 1];
        moves += kept - at;
        tangled = tangled || moves > active.size();
        active[at] = edge;
        ++kept;
    }
    active.resize(kept);
    if (tangled)
        std::sort(active.begin(), active.end(), ByX);
}

// Adds the sides [from, to), which reach row y, in order of x. Merging into
// spare, whose room was taken beforehand, keeps the walk free of allocation.
void Enter(std::vector<Edge>& active, std::vector<Edge>& spare, std::vector<Edge>::iterator from,
           std::vector<Edge>::iterator to, int64_t y)
{
    if (from == to)
        return;
    // Exact in 64 bits: the step times the rows passed stays within the
    // side's own width times 256.
    for (auto side = from; side != to; ++side)
        side->x += side->increment * (y - side->top);
    std::sort(from, to, ByX);
    spare.clear();
    std::merge(active.begin(), active.end(), from, to, std::back_inserter(spare), ByX);
    active.swap(spare);
}

// Fills between the edges in pairs, both ends included. Edges at the same x
// may stand in either order: the runs depend only on the x values.
void FillSpans(MaskBitmap& bitmap, uint8_t value, const std::vector<Edge>& active, int64_t y)
{
    for (size_t i = 0; i + 1 < active.size(); i += 2)
        FillRun(bitmap, value, y, CellOf(active[i].x), CellOf(active[i + 1].x) + 1);
}

}  // namespace

void FillRun(MaskBitmap& bitmap, uint8_t value, int64_t row, int64_t left, int64_t right)
{
    if (row < 0 || row >= bitmap.Height())
        return;
    const int64_t from = std::max<int64_t>(left, 0);
    const int64_t to = std::min<int64_t>(right, bitmap.Width());
    if (from < to)
        std::memset(bitmap.Row(static_cast<int>(row)) + from, value, static_cast<size_t>(to - from));
}

void FillColumnSegment(MaskBitmap& bitmap, uint8_t value, int64_t x, int64_t top, int64_t bottom)
{
    if (x < 0 || x >= bitmap.Width())
        return;
    const int64_t to = std::min<int64_t>(bottom, bitmap.Height());
    for (int64_t y = std::max<int64_t>(top, 0); y < to; ++y)
        bitmap.Row(static_cast<int>(y))[x] = value;
}

void FillBox(MaskBitmap& bitmap, uint8_t value, const ql::Rect& box)
{
    const int64_t to = std::min<int64_t>(box.bottom, bitmap.Height());
    for (int64_t y = std::max<int64_t>(box.top, 0); y < to; ++y)
        FillRun(bitmap, value, y, box.left, box.right);
}

void FrameBox(MaskBitmap& bitmap, uint8_t value, const ql::Rect& box)
{
    if (IsEmptyArea(box))
        return;
    FillRun(bitmap, value, box.top, box.left, box.right);
    FillRun(bitmap, value, int64_t{box.bottom} - 1, box.left, box.right);
    FillColumnSegment(bitmap, value, box.left, box.top, box.bottom);
    FillColumnSegment(bitmap, value, int64_t{box.right} - 1, box.top, box.bottom);
}

void FillEllipse(MaskBitmap& bitmap, uint8_t value, const ql::Rect& box)
{
    if (IsColumn(box)) {
        FillColumnSegment(bitmap, value, box.left, box.top, box.bottom);
        return;
    }
    if (IsEmptyArea(box))
        return;
    const Ellipse shape(box);
    const int64_t to = std::min<int64_t>(box.bottom, bitmap.Height());
    for (int64_t y = std::max<int64_t>(box.top, 0); y < to; ++y) {
        const double u = shape.HalfRun(y);
        const int64_t start = static_cast<int64_t>(std::trunc(shape.cx - u));
        FillRun(bitmap, value, y, start, start + Ceil(shape.cx + u) - Floor(shape.cx - u));
    }
}

void FrameEllipse(MaskBitmap& bitmap, uint8_t value, const ql::Rect& box)
{
    if (IsColumn(box)) {
        FillColumnSegment(bitmap, value, box.left, box.top, box.bottom);
        return;
    }
    if (IsEmptyArea(box))
        return;
    const Ellipse shape(box);
    const int64_t middle = Ceil(shape.cy);
    // A half that the grid cuts starts from the run of the row just outside
    // the grid, so each drawn row has the steps it has in the whole outline.
    const int64_t upperStart = std::max<int64_t>(box.top, 0);
    double previous = upperStart > box.top ? shape.HalfRun(upperStart - 1) : 0;
    const int64_t upperEnd = std::min<int64_t>(middle, bitmap.Height());
    for (int64_t y = upperStart; y < upperEnd; ++y)
        previous = FrameRow(bitmap, value, shape, y, previous);
    const int64_t lowerStart = std::min<int64_t>(box.bottom, bitmap.Height()) - 1;
    previous = lowerStart < int64_t{box.bottom} - 1 ? shape.HalfRun(lowerStart + 1) : 0;
    const int64_t lowerEnd = std::max<int64_t>(middle, 0);
    for (int64_t y = lowerStart; y >= lowerEnd; --y)
        previous = FrameRow(bitmap, value, shape, y, previous);
    if ((static_cast<int64_t>(box.right) - box.left) % 2 != 0) {
        const int64_t x = (static_cast<int64_t>(box.left) + box.right) / 2;
        SetCell(bitmap, value, x, box.top);
        SetCell(bitmap, value, x, int64_t{box.bottom} - 1);
    }
}

void Line(MaskBitmap& bitmap, uint8_t value, const ql::Point& from, const ql::Point& to)
{
    const int64_t dx = static_cast<int64_t>(to.x) - from.x;
    const int64_t dy = static_cast<int64_t>(to.y) - from.y;
    if (dx == 0 && dy == 0)
        return;
    const bool steep = std::llabs(dx) < std::llabs(dy);
    // Walk the major axis one cell per step; the minor axis moves by the
    // step in 24.8, in the direction of the major one.
    const int64_t major = steep ? dy : dx;
    const int64_t minor = steep ? dx : dy;
    const int64_t majorStart = steep ? from.y : from.x;
    const int64_t minorStart = (steep ? int64_t{from.x} : int64_t{from.y}) * 256 + 128;
    const int direction = major > 0 ? 1 : -1;
    const int64_t step = minor * 256 / major * direction;
    const int64_t limit = steep ? bitmap.Height() : bitmap.Width();
    const StepRange range = StepsInside(majorStart, direction, std::llabs(major), limit);
    for (int64_t k = range.first; k <= range.last; ++k) {
        const int64_t m = majorStart + k * direction;
        const int64_t n = CellOf(minorStart + k * step);
        if (steep)
            SetCell(bitmap, value, n, m);
        else
            SetCell(bitmap, value, m, n);
    }
}

// Only rows inside the grid are walked, so the work is the sort of the sides
// plus, on each of those rows, the edges that cross it. Sides from above the
// grid enter the walk at its first row with the x they have there.
void Polygon(MaskBitmap& bitmap, uint8_t value, const ql::Point* points, int count)
{
    if (count < 2)
        return;
    const auto [topmost, bottommost] = std::minmax_element(
        points, points + count, [](const ql::Point& a, const ql::Point& b) { return a.y < b.y; });
    const int64_t first = std::max<int64_t>(topmost->y, 0);
    const int64_t last = std::min<int64_t>(bottommost->y, int64_t{bitmap.Height()} - 1);
    if (first > last)
        return;
    std::vector<Edge> sides;
    std::vector<Edge> active;
    std::vector<Edge> spare;
    try {
        sides = SidesCrossing(points, count, first, last);
        active.reserve(sides.size());
        spare.reserve(sides.size());
    } catch (const std::bad_alloc&) {
        // Nothing is drawn yet: the mask stays as it was.
        return;
    }
    auto entering = sides.begin();
    for (int64_t y = first; y <= last; ++y) {
        StepTo(active, y);
        const auto entered =
            std::find_if(entering, sides.end(), [y](const Edge& side) { return side.top > y; });
        Enter(active, spare, entering, entered, y);
        entering = entered;
        FillSpans(bitmap, value, active, y);
    }
}

ql::Rect PointsBox(const ql::Point* points, int count, int width, int height)
{
    int64_t left = width;
    int64_t top = height;
    int64_t right = 0;
    int64_t bottom = 0;
    for (int i = 0; i < count; ++i) {
        left = std::min<int64_t>(left, points[i].x);
        top = std::min<int64_t>(top, points[i].y);
        right = std::max<int64_t>(right, int64_t{points[i].x} + 1);
        bottom = std::max<int64_t>(bottom, int64_t{points[i].y} + 1);
    }
    return CellRect(left, top, right, bottom);
}

}  // namespace matrix::shapes
