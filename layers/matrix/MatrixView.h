#pragma once

#include <algorithm>
#include <cstdint>

#include "GridGeometry.h"
#include "MatrixModel.h"
#include "ql/Layer.h"

namespace matrix {

// A view of a grid layer. Layers are placed in pixels while their content
// is addressed in cells; the conversion depends on how big the given model's
// cells are drawn, not on the view's own layer.
class IMatrixView : public ql::IView {
public:
    // The cell that holds a layer pixel.
    virtual void PointToCell(IMatrixModel* model, ql::Point* outCell, const ql::Point& pixel) = 0;
    // The layer pixel at a cell's top-left corner.
    virtual void CellToPoint(IMatrixModel* model, ql::Point* outPixel, const ql::Point& cell) = 0;
};

// The conversions for cells of cellSize pixels. Division truncates towards
// zero, so pixels -1 to -(side - 1) fall into cell 0 as well; a side below 1
// counts as 1, so no size divides by zero.
inline ql::Point PixelToCell(const ql::Point& pixel, const ql::Extent& cellSize)
{
    const int width = std::max(cellSize.width, 1);
    const int height = std::max(cellSize.height, 1);
    return ql::Point{pixel.x / width, pixel.y / height};
}

// Pixels beyond the 32-bit range stop at its ends.
inline ql::Point CellToPixel(const ql::Point& cell, const ql::Extent& cellSize)
{
    const int64_t width = std::max(cellSize.width, 1);
    const int64_t height = std::max(cellSize.height, 1);
    return ql::Point{ClampToInt(cell.x * width), ClampToInt(cell.y * height)};
}

}  // namespace matrix
