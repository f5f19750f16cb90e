#include "MaskShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

struct Edge {
    int64_t x;
    int64_t increment;
    int from;
    int to;
};

void AdvanceEdges(std::vector<Edge>& active, int64_t rows)
{
    for (Edge& edge : active)
        edge.x += edge.increment * rows;
}

// Starts the edges leaving vertex v downwards and ends those arriving at it.
void TakeVertex(std::vector<Edge>& active, const ql::Point* points, int count, int v)
{
    const int neighbours[2] = {(v + count - 1) % count, (v + 1) % count};
    const ql::Point& at = points[v];
    for (int n : neighbours) {
        const ql::Point& other = points[n];
        if (other.y > at.y) {
            const int64_t increment = (static_cast<int64_t>(other.x) - at.x) * 256 /
                                      (static_cast<int64_t>(other.y) - at.y);
            active.push_back(Edge{static_cast<int64_t>(at.x) * 256, increment, v, n});
            continue;
        }
        const auto ending = std::find_if(active.begin(), active.end(),
                                         [&](const Edge& edge) { return edge.from == n && edge.to == v; });
        if (ending != active.end())
            active.erase(ending);
    }
}

void FillSpans(MaskBitmap& bitmap, uint8_t value, std::vector<Edge>& active, int64_t y)
{
    if (active.size() > 2)
        std::sort(active.begin(), active.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
    for (size_t i = 0; i + 1 < active.size(); i += 2) {
        const int64_t left = std::min(active[i].x, active[i + 1].x);
        const int64_t right = std::max(active[i].x, active[i + 1].x);
        FillRun(bitmap, value, y, CellOf(left), CellOf(right) + 1);
    }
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

void Polygon(MaskBitmap& bitmap, uint8_t value, const ql::Point* points, int count)
{
    if (count < 2)
        return;
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return points[a].y < points[b].y; });
    std::vector<Edge> active;
    size_t next = 0;
    const int64_t last = points[order.back()].y;
    for (int64_t y = points[order.front()].y; y <= last && y < bitmap.Height();) {
        for (; next < order.size() && points[order[next]].y == y; ++next)
            TakeVertex(active, points, count, order[next]);
        if (y >= 0)
            FillSpans(bitmap, value, active, y);
        AdvanceEdges(active, 1);
        ++y;
        // Rows above the grid are crossed in one jump: only the edges move.
        const int64_t nextEvent = next < order.size() ? points[order[next]].y : last + 1;
        const int64_t target = std::min<int64_t>(nextEvent, 0);
        if (target > y) {
            AdvanceEdges(active, target - y);
            y = target;
        }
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
