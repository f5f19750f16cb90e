/*
 * Defines point, extent and rectangle templates with member-wise equality and fixes the int
 * versions that the ql interfaces pass by pointer. The static assertion stops the build wherever
 * int is not 32 bits wide, because stored values depend on that width.
 */
#pragma once

#include <cstdint>

namespace st2d {

template <class T>
struct point {
    T x;
    T y;
};

template <class T>
struct extent {
    T width;
    T height;
};

// Right and bottom are exclusive; the all-zero rectangle is the empty one.
template <class T>
struct rect {
    T left;
    T top;
    T right;
    T bottom;
};

template <class T>
bool operator==(const rect<T>& a, const rect<T>& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

template <class T>
bool operator==(const point<T>& a, const point<T>& b)
{
    return a.x == b.x && a.y == b.y;
}

template <class T>
bool operator==(const extent<T>& a, const extent<T>& b)
{
    return a.width == b.width && a.height == b.height;
}

}  // namespace st2d

namespace ql {

static_assert(sizeof(int) == sizeof(int32_t), "stored values are 32-bit");

using Point = st2d::point<int>;
using Extent = st2d::extent<int>;
using Rect = st2d::rect<int>;

}  // namespace ql
