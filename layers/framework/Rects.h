#pragma once

#include <algorithm>

#include "ql/Geometry.h"

namespace ql {

inline constexpr Rect kEmptyRect{0, 0, 0, 0};

// Left not beyond right, top not beyond bottom.
inline Rect NormalizeRect(const Rect& area)
{
    return Rect{std::min(area.left, area.right), std::min(area.top, area.bottom),
                std::max(area.left, area.right), std::max(area.top, area.bottom)};
}

// The smallest rectangle holding both, taken after normalising each. The
// empty rectangle counts as the point (0, 0), so it is not neutral.
inline Rect UniteRects(const Rect& a, const Rect& b)
{
    const Rect first = NormalizeRect(a);
    const Rect second = NormalizeRect(b);
    return Rect{std::min(first.left, second.left), std::min(first.top, second.top),
                std::max(first.right, second.right), std::max(first.bottom, second.bottom)};
}

}  // namespace ql
