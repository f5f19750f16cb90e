#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Rects.h"
#include "ql/Geometry.h"

namespace matrix {

// A coordinate computed in 64 bits, brought back into the 32-bit range that
// stored rectangles use.
inline int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
}

// Columns and rows, right and bottom exclusive, in 64 bits so that edges
// computed as "x + 1" never overflow.
inline ql::Rect CellRect(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return ql::Rect{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}

inline bool IsEmptyArea(const ql::Rect& area) { return area.left >= area.right || area.top >= area.bottom; }

// The rectangle normalised and clipped to a grid of columns x rows; the
// all-zero rectangle when nothing of it lies inside.
inline ql::Rect ClipToGrid(const ql::Rect& area, int columns, int rows)
{
    const ql::Rect normal = ql::NormalizeRect(area);
    const ql::Rect clipped{std::max(normal.left, 0), std::max(normal.top, 0), std::min(normal.right, columns),
                           std::min(normal.bottom, rows)};
    return IsEmptyArea(clipped) ? ql::kEmptyRect : clipped;
}

}  // namespace matrix
