/*
 * Resizes, adopts, copies and clears a MaskBitmap's bytes, and every change passes through Take,
 * which swaps in the new bytes and sets width, height, stride and byte size together. Sizes pass
 * BytesFor before memory is allocated. A failed allocation returns false and keeps the old bitmap.
 */
#include "MaskBitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "ql/Limits.h"

namespace matrix {

namespace {

// |value|, or -1 for the one value whose magnitude does not fit.
int64_t Magnitude(int value) { return value == INT32_MIN ? -1 : std::abs(value); }

}  // namespace

int64_t MaskBitmap::BytesFor(int64_t columns, int64_t rowCount)
{
    if (!ql::IsSideWithin(columns, ql::kMaxGridSide) || !ql::IsSideWithin(rowCount, ql::kMaxGridSide))
        return -1;
    return StrideFor(columns) * rowCount;
}

bool MaskBitmap::Resize(int newWidth, int newHeight)
{
    // A negative side counts as its magnitude; INT32_MIN becomes -1, which BytesFor refuses.
    const int64_t columns = Magnitude(newWidth);
    const int64_t rowCount = Magnitude(newHeight);
    if (columns == width && rowCount == height)
        return true;
    const int64_t bytes = BytesFor(columns, rowCount);
    if (bytes < 0)
        return false;
    std::vector<uint8_t> fresh;
    try {
        // resize throws bad_alloc when memory runs out; catching it keeps the bitmap as it was.
        fresh.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Both magnitudes came from ints other than INT32_MIN, so the casts keep their values.
    return Adopt(static_cast<int>(columns), static_cast<int>(rowCount), std::move(fresh));
}

bool MaskBitmap::Adopt(int newWidth, int newHeight, std::vector<uint8_t>&& bytes)
{
    const int64_t expected = BytesFor(newWidth, newHeight);
    // Bytes of any other length would not match stride times height, and Row could reach past the
    // end of the vector.
    if (expected < 0 || static_cast<int64_t>(bytes.size()) != expected)
        return false;
    Take(newWidth, newHeight, bytes);
    return true;
}

bool MaskBitmap::CopyFrom(const MaskBitmap& other)
{
    if (&other == this)
        return true;
    std::vector<uint8_t> bytes;
    try {
        bytes = other.data;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return Adopt(other.width, other.height, std::move(bytes));
}

void MaskBitmap::Clear()
{
    std::vector<uint8_t> none;
    // The old bytes end up in none and are freed when it goes out of scope.
    Take(0, 0, none);
}

void MaskBitmap::Fill(uint8_t value)
{
    // memset must not be given the null pointer that an empty vector may return, even for zero
    // bytes.
    if (!data.empty())
        std::memset(data.data(), value, data.size());
}

// A grid without cells is 0 x 0, whatever its other side: no operation then
// walks millions of empty rows or columns.
void MaskBitmap::Take(int newWidth, int newHeight, std::vector<uint8_t>& bytes)
{
    const bool empty = newWidth == 0 || newHeight == 0;
    data.swap(bytes);
    width = empty ? 0 : newWidth;
    height = empty ? 0 : newHeight;
    // Taken from the width after the empty check: a width of 5 gives a stride of 8, and a 0 x 7
    // request gives 0.
    stride = static_cast<int32_t>(StrideFor(width));
    byteSize = static_cast<uint32_t>(data.size());
}

}  // namespace matrix
