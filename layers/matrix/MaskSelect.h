#pragma once

#include <cstdint>
#include <vector>

#include "MaskBitmap.h"
#include "MatrixModel.h"

// Selection by likeness to a reference cell.
namespace matrix::select {

// True when |reference.Compare(cell)| is below tolerance.
bool IsSimilar(ql::ICell* reference, ql::ICell* cell, int tolerance);

// Calls mark(x, y) for every cell of the model similar to reference, row by
// row, over the part of the grid that the model and a columns x rows mask
// share. False when the model could not make its address or cell.
template <class Mark>
bool ForEachSimilar(IMatrixModel* model, ql::ICell* reference, int tolerance, int columns, int rows, Mark mark)
{
    CellCursor cursor(model);
    if (!cursor.IsValid())
        return false;
    const ql::Point grid = GridSizeOf(model);
    const int width = grid.x < columns ? grid.x : columns;
    const int height = grid.y < rows ? grid.y : rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (IsSimilar(reference, cursor.Load(x, y), tolerance))
                mark(x, y);
    return true;
}

// A copy of the model's cell at a position inside its grid, or null.
ql::Owned<ql::ICell> CopyCellAt(IMatrixModel* model, const ql::Point& at);

// Fills the 4-connected region around seed whose similarity bytes (columns
// x rows, row-major, 0 or 255) equal the seed's, writing that byte into the
// mask. Works span by span from an explicit stack, so no grid is too large
// for it. The similarity bytes are used up.
void FloodSpans(MaskBitmap& mask, std::vector<uint8_t>& similarity, const ql::Point& seed);

}  // namespace matrix::select
