#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <utility>
#include <vector>

#include "MaskSelect.h"
#include "MatrixMask.h"
#include "MatrixModel.h"

// The selection by likeness as its definition states it: every cell of the
// grid compared through the model's cell interface, the region grown cell by
// cell, the bounds found by a scan of the whole grid. What the mask's own
// operations must give, byte for byte.
namespace matrix_test {

// A mask's bytes, bounds and selected flag.
struct MaskState {
    std::vector<std::vector<uint8_t>> bytes;
    ql::Rect bounds{0, 0, 0, 0};
    bool selected = false;

    bool operator==(const MaskState& other) const
    {
        return bytes == other.bytes && bounds == other.bounds && selected == other.selected;
    }
};

inline void PrintTo(const MaskState& state, std::ostream* out)
{
    *out << (state.selected ? "selected" : "not selected") << ", bounds (" << state.bounds.left << ", "
         << state.bounds.top << ", " << state.bounds.right << ", " << state.bounds.bottom << ")";
    for (const auto& row : state.bytes) {
        *out << "\n  ";
        for (uint8_t byte : row)
            *out << (byte == 0 ? '.' : byte == 255 ? '#' : '+');
    }
}

inline MaskState StateOf(matrix::MatrixMask& mask)
{
    const matrix::MaskBitmap& bitmap = *mask.GetBitmap();
    MaskState state;
    for (int y = 0; y < bitmap.Height(); ++y)
        state.bytes.emplace_back(bitmap.Row(y), bitmap.Row(y) + bitmap.Width());
    mask.GetBounds(&state.bounds);
    state.selected = mask.HasSelection();
    return state;
}

// The bounds and flag a scan of every byte finds.
inline void Rescan(MaskState& state)
{
    int left = INT32_MAX;
    int top = INT32_MAX;
    int right = INT32_MIN;
    int bottom = INT32_MIN;
    for (int y = 0; y < static_cast<int>(state.bytes.size()); ++y)
        for (int x = 0; x < static_cast<int>(state.bytes[y].size()); ++x)
            if (state.bytes[y][x] != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    state.selected = left != INT32_MAX;
    state.bounds = state.selected ? ql::Rect{left, top, right, bottom} : ql::Rect{0, 0, 0, 0};
}

// 255 for every cell of the mask's grid that the model holds and that is
// like the reference, 0 for the others.
inline std::vector<std::vector<uint8_t>> Similarity(matrix::IMatrixModel* model, ql::ICell* reference,
                                                    int tolerance, const MaskState& mask)
{
    const ql::Point grid = matrix::GridSizeOf(model);
    matrix::CellCursor cursor(model);
    std::vector<std::vector<uint8_t>> similar;
    for (int y = 0; y < static_cast<int>(mask.bytes.size()); ++y) {
        similar.emplace_back(mask.bytes[y].size(), 0);
        for (int x = 0; x < static_cast<int>(mask.bytes[y].size()); ++x)
            if (x < grid.x && y < grid.y &&
                std::llabs(static_cast<long long>(reference->Compare(cursor.Load(x, y)))) < tolerance)
                similar[y][x] = 255;
    }
    return similar;
}

inline bool Inside(const MaskState& mask, ql::Point at)
{
    return at.y >= 0 && at.y < static_cast<int>(mask.bytes.size()) && at.x >= 0 &&
           at.x < static_cast<int>(mask.bytes[at.y].size());
}

// FloodFill: the 4-connected cells whose similarity equals the seed's take
// that similarity.
inline MaskState PlainFlood(MaskState mask, matrix::IMatrixModel* model, ql::Point seed, int tolerance)
{
    const ql::Owned<ql::ICell> reference = matrix::select::CopyCellAt(model, seed);
    if (!Inside(mask, seed) || !reference)
        return mask;
    const auto similar = Similarity(model, reference.get(), tolerance, mask);
    const uint8_t match = similar[seed.y][seed.x];
    std::vector<std::vector<bool>> reached;
    for (const auto& row : mask.bytes)
        reached.emplace_back(row.size(), false);
    std::deque<ql::Point> pending{seed};
    reached[seed.y][seed.x] = true;
    while (!pending.empty()) {
        const ql::Point at = pending.front();
        pending.pop_front();
        mask.bytes[at.y][at.x] = match;
        for (const ql::Point next : {ql::Point{at.x - 1, at.y}, ql::Point{at.x + 1, at.y}, ql::Point{at.x, at.y - 1},
                                     ql::Point{at.x, at.y + 1}})
            if (Inside(mask, next) && !reached[next.y][next.x] && similar[next.y][next.x] == match) {
                reached[next.y][next.x] = true;
                pending.push_back(next);
            }
    }
    Rescan(mask);
    return mask;
}

// SelectSimilar (value written) and SelectMatching (255 written): every
// similar cell anywhere.
inline MaskState PlainSelect(MaskState mask, matrix::IMatrixModel* model, ql::ICell* reference, int tolerance,
                             uint8_t value)
{
    const auto similar = Similarity(model, reference, tolerance, mask);
    for (size_t y = 0; y < mask.bytes.size(); ++y)
        for (size_t x = 0; x < mask.bytes[y].size(); ++x)
            if (similar[y][x])
                mask.bytes[y][x] = value;
    Rescan(mask);
    return mask;
}

inline MaskState PlainSelectSimilar(MaskState mask, matrix::IMatrixModel* model, ql::Point seed, int tolerance,
                                    uint8_t value)
{
    const ql::Owned<ql::ICell> reference = matrix::select::CopyCellAt(model, seed);
    if (!Inside(mask, seed) || !reference)
        return mask;
    return PlainSelect(std::move(mask), model, reference.get(), tolerance, value);
}

}  // namespace matrix_test
