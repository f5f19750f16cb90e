/*
 * Compares cells with a reference for likeness selection. SimilarCells::Mark fills a run of
 * similarity bytes through the model's ICellRunComparison while that accepts the reference, and
 * otherwise cell by cell through its CellCursor. SimilarityRows::Row calls Mark only for blocks of
 * 64 cells whose known bit is still clear, so each block is compared at most once.
 */
#include "MaskSelect.h"

#include <cstdlib>
#include <new>

namespace matrix::select {

bool IsSimilar(ql::ICell* reference, ql::ICell* cell, int tolerance)
{
    // The test is strict, so with a tolerance of 0 or below no cell is similar.
    return std::llabs(static_cast<long long>(reference->Compare(cell))) < tolerance;
}

ql::Owned<ql::ICell> CopyCellAt(IMatrixModel* model, const ql::Point& at)
{
    const ql::Point grid = GridSizeOf(model);
    if (at.x < 0 || at.y < 0 || at.x >= grid.x || at.y >= grid.y)
        return nullptr;
    CellCursor cursor(model);
    if (!cursor.IsValid())
        return nullptr;
    ql::ICell* found = cursor.Load(at.x, at.y);
    // The caller gets its own copy, made by NewInstance and CopyFrom; the result is null when
    // NewInstance gives null.
    ql::Owned<ql::ICell> copy(found->NewInstance());
    if (copy)
        copy->CopyFrom(found);
    return copy;
}

SimilarCells::SimilarCells(IMatrixModel* model, ql::ICell* reference, int tolerance)
    : runs(dynamic_cast<ICellRunComparison*>(model)),
      reference(reference),
      tolerance(tolerance),
      grid(GridSizeOf(model)),
      cursor(model)
{
}

void SimilarCells::Mark(int column, int row, int count, uint8_t* out)
{
    // Cells past the grid's right edge, or on a row below it, get 0. With grid.x 100, column 90
    // and count 20, inside is 10 and bytes 10 to 19 are cleared.
    const int inside = row < grid.y ? std::clamp(grid.x - column, 0, count) : 0;
    std::memset(out + inside, 0, static_cast<size_t>(count - inside));
    if (inside == 0)
        return;
    // When CompareRun returns false, the cell-by-cell loop below fills the run.
    if (runs && runs->CompareRun(reference, tolerance, column, row, inside, out))
        return;
    // A reference the model does not compare in runs is never taken later.
    runs = nullptr;
    for (int i = 0; i < inside; ++i)
        out[i] = IsSimilar(reference, cursor.Load(column + i, row), tolerance) ? kSimilar : 0;
}

// known starts all zero through value-initialisation, so no block counts as worked out. For 4096
// columns, 64 blocks take 2 words a row.
SimilarityRows::SimilarityRows(SimilarCells& cells, int columns, int rows)
    : cells(cells),
      columns(columns),
      wordsPerRow(static_cast<size_t>((columns >> kBlockShift) / 64 + 1)),
      bytes(new (std::nothrow) uint8_t[static_cast<size_t>(columns) * static_cast<size_t>(rows)]),
      known(new (std::nothrow) uint64_t[wordsPerRow * static_cast<size_t>(rows)]())
{
}

// Consecutive blocks not worked out yet are compared in one run.
uint8_t* SimilarityRows::Row(int y, int first, int last)
{
    uint8_t* row = bytes.get() + static_cast<size_t>(y) * columns;
    uint64_t* bits = known.get() + static_cast<size_t>(y) * wordsPerRow;
    const auto isKnown = [bits](int block) { return (bits[block / 64] >> (block % 64) & 1) != 0; };
    const int lastBlock = last >> kBlockShift;
    for (int block = first >> kBlockShift; block <= lastBlock;) {
        if (isKnown(block)) {
            ++block;
            continue;
        }
        int end = block;
        for (; end <= lastBlock && !isKnown(end); ++end)
            bits[end / 64] |= uint64_t{1} << (end % 64);
        const int from = block << kBlockShift;
        // The last block may be partial: with 100 columns, block 1 covers columns 64 to 99.
        const int to = std::min(columns, end << kBlockShift);
        cells.Mark(from, y, to - from, row + from);
        block = end;
    }
    // Only the blocks asked for are sure to be worked out; other bytes of the row may still be
    // unset.
    return row;
}

}  // namespace matrix::select
