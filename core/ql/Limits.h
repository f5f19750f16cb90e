#pragma once

#include <cstdint>

#include "ql/Geometry.h"

namespace ql {

// The largest sizes the system takes from outside (document files, plug-in
// answers, command lines), checked before anything is allocated for them.
// Each admits every size a dialog of the system can produce.

// Page width and height: the page dialogs offer 1 to 4096; a stored page
// may also be 0 wide or high (its dialog then offers the kind's size).
inline constexpr int32_t kMaxPageSide = 4096;

// Grid columns and rows, and so the sides of a selection mask: tip grids
// offer 0 to 4096 cells a side, and an RGB picture is a grid of one cell a
// pixel.
inline constexpr int32_t kMaxGridSide = 16384;

// Picture width and height, whether stored in a document or read from a
// bitmap.
inline constexpr int32_t kMaxPictureSide = 16384;

// The next value of a stored counter (names given so far): at the largest
// 32-bit value it stays there instead of wrapping round.
inline constexpr int32_t NextCount(int32_t count)
{
    return count == INT32_MAX ? count : count + 1;
}

// Whether a stored side lies between 0 and its limit.
inline constexpr bool IsSideWithin(int64_t side, int32_t limit)
{
    return side >= 0 && side <= limit;
}

// Whether both sides of a stored extent lie between 0 and their limit.
inline bool IsExtentWithin(const Extent& size, int32_t limit)
{
    return IsSideWithin(size.width, limit) && IsSideWithin(size.height, limit);
}

}  // namespace ql
