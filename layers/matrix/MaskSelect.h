#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "MaskBitmap.h"
#include "MatrixModel.h"

// Selection by likeness to a reference cell.
namespace matrix::select {

// The similarity byte of a cell like the reference; others have 0.
inline constexpr uint8_t kSimilar = 255;

// True when |reference.Compare(cell)| is below tolerance.
bool IsSimilar(ql::ICell* reference, ql::ICell* cell, int tolerance);

// A copy of the model's cell at a position inside its grid, or null.
ql::Owned<ql::ICell> CopyCellAt(IMatrixModel* model, const ql::Point& at);

// Tells for runs of a model's cells whether each is like a reference: through
// the model's run comparison when it offers one for the reference, else cell
// by cell. Cells beyond the model's grid are never similar.
class SimilarCells {
public:
    SimilarCells(IMatrixModel* model, ql::ICell* reference, int tolerance);

    // False when the model could not make its address or cell.
    bool IsValid() const { return cursor.IsValid(); }

    // out[i] := kSimilar when cell (column + i, row) is similar, else 0;
    // column and row are not negative.
    void Mark(int column, int row, int count, uint8_t* out);

private:
    ICellRunComparison* runs;
    ql::ICell* reference;
    int tolerance;
    ql::Point grid;
    CellCursor cursor;
};

// Calls apply(y, similar, width) for every row y of the part of the grid
// that the model and a columns x rows mask share, similar holding the width
// similarity bytes of that part of the row. False when nothing could be
// compared.
template <class Apply>
bool ForEachSimilarRow(IMatrixModel* model, ql::ICell* reference, int tolerance, int columns, int rows, Apply apply)
{
    SimilarCells cells(model, reference, tolerance);
    const ql::Point grid = GridSizeOf(model);
    const int width = std::min(grid.x, columns);
    const int height = std::min(grid.y, rows);
    std::unique_ptr<uint8_t[]> similar(new (std::nothrow) uint8_t[static_cast<size_t>(std::max(width, 1))]);
    if (!cells.IsValid() || !similar)
        return false;
    for (int y = 0; y < height; ++y) {
        cells.Mark(0, y, width, similar.get());
        apply(y, similar.get(), width);
    }
    return true;
}

// The similarity bytes of a columns x rows grid, worked out a block of cells
// at a time when first asked for: a flood pays for the cells it reaches and
// the blocks around them, never for the whole grid. The bytes are the
// flood's to mark.
class SimilarityRows {
public:
    SimilarityRows(SimilarCells& cells, int columns, int rows);

    // False when memory ran out.
    bool IsValid() const { return bytes && known; }

    // Row y, its bytes from column first to column last worked out.
    uint8_t* Row(int y, int first, int last);

private:
    static constexpr int kBlockShift = 6;

    SimilarCells& cells;
    int columns;
    size_t wordsPerRow;
    // Left unset: a block's bytes are read only once its bit is set.
    std::unique_ptr<uint8_t[]> bytes;
    // One bit a block of 64 cells, row by row: set once worked out.
    std::unique_ptr<uint64_t[]> known;
};

namespace flood_detail {

// Similarity bytes are 0 or 255; a filled cell is marked with this third
// value, so it never matches again.
inline constexpr uint8_t kFilled = 1;

// Extending a span asks for the bytes of this many cells at a time, aligned,
// so that a lazily worked-out map computes little beyond the span's ends.
inline constexpr int kChunk = 64;

inline uint64_t Repeated(uint8_t byte) { return byte * 0x0101010101010101ull; }

// First index in [from, to) whose byte is not match, or to; eight bytes at
// a time through long runs.
inline int RunEnd(const uint8_t* row, int from, int to, uint8_t match)
{
    const uint64_t pattern = Repeated(match);
    int x = from;
    for (; x + 8 <= to; x += 8) {
        uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (word != pattern)
            break;
    }
    while (x < to && row[x] == match)
        ++x;
    return x;
}

// Lowest index in [limit, end] such that every byte from it to end - 1 is
// match.
inline int RunStart(const uint8_t* row, int end, int limit, uint8_t match)
{
    const uint64_t pattern = Repeated(match);
    int x = end;
    for (; x - 8 >= limit; x -= 8) {
        uint64_t word;
        std::memcpy(&word, row + x - 8, sizeof word);
        if (word != pattern)
            break;
    }
    while (x > limit && row[x - 1] == match)
        --x;
    return x;
}

// The span of matching cells through x on row y of a grid width wide: its
// first cell and the cell after its last.
template <class Rows>
void Extend(Rows& rows, int y, int x, int width, uint8_t match, int* left, int* right)
{
    int start = x;
    while (start > 0) {
        const int chunk = (start - 1) & ~(kChunk - 1);
        const int reached = RunStart(rows.Row(y, chunk, start - 1), start, chunk, match);
        start = reached;
        if (reached > chunk)
            break;
    }
    int end = x + 1;
    while (end < width) {
        const int chunkEnd = std::min(width, (end | (kChunk - 1)) + 1);
        const int reached = RunEnd(rows.Row(y, end, chunkEnd - 1), end, chunkEnd, match);
        end = reached;
        if (reached < chunkEnd)
            break;
    }
    *left = start;
    *right = end;
}

// Queues the first cell of every run of matching cells of row y between
// left and right (exclusive).
template <class Rows>
void QueueRuns(std::vector<ql::Point>& pending, Rows& rows, int y, int left, int right, uint8_t match)
{
    const uint8_t* row = rows.Row(y, left, right - 1);
    for (int x = left; x < right;) {
        if (row[x] != match) {
            ++x;
            continue;
        }
        pending.push_back(ql::Point{x, y});
        x = RunEnd(row, x, right, match);
    }
}

}  // namespace flood_detail

// Fills the 4-connected region around seed (inside the mask) whose
// similarity bytes equal the seed's, writing that byte into the mask.
// rows.Row(y, first, last) gives row y of a map of the mask's size with the
// bytes first to last ready; filled cells are marked there. Works span by
// span from an explicit stack, so no grid is too large for it. Returns the
// bounding rectangle of the filled cells.
template <class Rows>
ql::Rect FloodSpans(MaskBitmap& mask, Rows& rows, const ql::Point& seed)
{
    using namespace flood_detail;
    const int width = mask.Width();
    const int height = mask.Height();
    const uint8_t match = rows.Row(seed.y, seed.x, seed.x)[seed.x];
    ql::Rect filled{seed.x, seed.y, seed.x + 1, seed.y + 1};
    std::vector<ql::Point> pending{seed};
    while (!pending.empty()) {
        const ql::Point at = pending.back();
        pending.pop_back();
        if (rows.Row(at.y, at.x, at.x)[at.x] != match)
            continue;
        int left = 0;
        int right = 0;
        Extend(rows, at.y, at.x, width, match, &left, &right);
        const size_t length = static_cast<size_t>(right - left);
        std::memset(rows.Row(at.y, left, right - 1) + left, kFilled, length);
        std::memset(mask.Row(at.y) + left, match, length);
        filled = ql::Rect{std::min(filled.left, left), std::min(filled.top, at.y), std::max(filled.right, right),
                          std::max(filled.bottom, at.y + 1)};
        if (at.y > 0)
            QueueRuns(pending, rows, at.y - 1, left, right, match);
        if (at.y + 1 < height)
            QueueRuns(pending, rows, at.y + 1, left, right, match);
    }
    return filled;
}

}  // namespace matrix::select
